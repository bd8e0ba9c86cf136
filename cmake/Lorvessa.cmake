# lorvessa_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# A Qt Test executable registered with CTest, run on Qt's offscreen platform.
function(lorvessa_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  lorvessa_component_registry(${name})
  add_test(NAME ${name} COMMAND ${name})
  # Each test keeps its settings (Qt's file-dialog history among them) in a
  # folder of its own, away from the user's.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-config/${name})
  set_tests_properties(${name} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LORVESSA_BUILD_DIR=${CMAKE_BINARY_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name};${LORVESSA_SANITIZER_ENV};${ARG_ENV}")
endfunction()

# lorvessa_add_library(<name> [DEPS <targets...>])
# A static library of every source in the calling folder (.cpp, .h, .ui, .qrc).
# The folder above is on the include path, so code includes "db/Query.h".
function(lorvessa_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# lorvessa_add_folder_tests(LIBS <targets...> [ENV <VAR=value...>])
# One test executable per tst_*.cpp in the calling folder, named test_<folder>_<file>.
function(lorvessa_add_folder_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(test IN LISTS tests)
    get_filename_component(base ${test} NAME_WE)
    string(REGEX REPLACE "^tst_" "" base ${base})
    lorvessa_add_test(test_${folder}_${base} SOURCES ${test} LIBS lv_test_support ${ARG_LIBS} ENV ${ARG_ENV})
  endforeach()
endfunction()

# lorvessa_component_registry(<target>)
# Writes components.ini beside the program <target>: the hosted control classes
# and the modules that serve them; the program then builds after the modules.
function(lorvessa_component_registry target)
  get_property(entries GLOBAL PROPERTY LORVESSA_COMPONENT_ENTRIES)
  get_property(modules GLOBAL PROPERTY LORVESSA_COMPONENT_MODULES)
  if(NOT modules)
    return()
  endif()
  add_dependencies(${target} ${modules})
  get_target_property(dir ${target} BINARY_DIR)
  get_property(written GLOBAL PROPERTY LORVESSA_COMPONENT_REGISTRIES)
  if(NOT "${dir}" IN_LIST written)
    set_property(GLOBAL APPEND PROPERTY LORVESSA_COMPONENT_REGISTRIES "${dir}")
    file(GENERATE OUTPUT ${dir}/components.ini CONTENT "[Classes]\n${entries}")
  endif()
endfunction()

# lorvessa_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>])
# A libFuzzer target, built only with -DLORVESSA_FUZZ=ON and clang (see
# tests/richtext). The sources under test are compiled into it, so the fuzzer
# follows their branches; their classes' meta-objects come from the libraries.
function(lorvessa_add_fuzzer name)
  if(NOT (LORVESSA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# lorvessa_generated_code_is_system(<folder>)
# Qt's generated code is not ours to fix: the layouts (ui_*.h) and the .moc
# files that sources include come from a system include folder, and the
# meta-object code compiled on its own keeps its warnings as warnings, for
# every target in <folder> and below.
function(lorvessa_generated_code_is_system folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(moc ${target} AUTOMOC)
    get_target_property(uic ${target} AUTOUIC)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR NOT (moc OR uic))
      continue()
    endif()
    get_target_property(binary ${target} BINARY_DIR)
    target_include_directories(${target} SYSTEM PRIVATE ${binary}/${target}_autogen/include)
    set_source_files_properties(${binary}/${target}_autogen/mocs_compilation.cpp DIRECTORY ${folder}
                                PROPERTIES COMPILE_OPTIONS -Wno-error)
  endforeach()
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    lorvessa_generated_code_is_system(${child})
  endforeach()
endfunction()
