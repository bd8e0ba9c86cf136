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
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LORVESSA_BUILD_DIR=${CMAKE_BINARY_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name};${ARG_ENV}")
endfunction()

# lorvessa_export_folder(<target> <PUBLIC|INTERFACE> <folder>)
# Makes <folder>'s headers includable as "<folder name>/X.h" by <target> and by
# whatever links it, and by nothing else: each library gets an include root of
# its own in the build folder that holds just a link to its source folder, so an
# include of a library that is not linked fails to compile.
function(lorvessa_export_folder target scope folder)
  get_filename_component(leaf ${folder} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  if(NOT EXISTS ${root}/${leaf})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${folder} ${root}/${leaf} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# lorvessa_add_library(<name> [DEPS <targets...>])
# A static library of every source in the calling folder (.cpp, .h, .ui, .qrc).
# Code includes its headers with the folder's name, "db/Query.h"; only the
# libraries that list it in their DEPS (directly or through another) can.
function(lorvessa_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  lorvessa_export_folder(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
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
