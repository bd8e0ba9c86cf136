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
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-config/${name} ${CMAKE_BINARY_DIR}/test-home/${name})
  # Every machine gives the same verdict: only the fonts that the install script
  # installs (the tests' own fontconfig file), one locale and time zone, a home
  # folder with nothing of the user's in it, and none of the desktop's or the
  # user's settings that change what Qt or the program does.
  set(env
      QT_QPA_PLATFORM=offscreen
      LORVESSA_BUILD_DIR=${CMAKE_BINARY_DIR}
      XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}
      HOME=${CMAKE_BINARY_DIR}/test-home/${name}
      XDG_DATA_HOME= XDG_CACHE_HOME= XDG_DATA_DIRS=
      FONTCONFIG_FILE=${LORVESSA_TEST_FONTCONFIG}
      LANG=C.UTF-8 LC_ALL= LC_CTYPE= LC_TIME= LC_NUMERIC= LC_COLLATE= LC_MESSAGES= LC_MONETARY= LANGUAGE=
      TZ=UTC
      QT_QPA_PLATFORMTHEME= QT_STYLE_OVERRIDE= QT_SCALE_FACTOR= QT_SCREEN_SCALE_FACTORS= QT_FONT_DPI=
      QT_ENABLE_HIGHDPI_SCALING= XDG_CURRENT_DESKTOP= DESKTOP_SESSION= KDE_FULL_SESSION= GNOME_DESKTOP_SESSION_ID=
      BROWSER= LORVESSA_DB_CONFIG= LORVESSA_HELP_PATH=
      ${LORVESSA_SANITIZER_ENV}
      ${ARG_ENV})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${env}")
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

# lorvessa_add_folder_tests([WITHOUT_WIDGETS] LIBS <targets...> [ENV <VAR=value...>])
# One test executable per tst_*.cpp in the calling folder, named test_<folder>_<file>.
# WITHOUT_WIDGETS leaves out tests/support, whose helpers need the widgets, so
# that the tests of a library without widgets link none either.
function(lorvessa_add_folder_tests)
  cmake_parse_arguments(ARG "WITHOUT_WIDGETS" "" "LIBS;ENV" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(support lv_test_support)
  if(ARG_WITHOUT_WIDGETS)
    set(support)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(test IN LISTS tests)
    get_filename_component(base ${test} NAME_WE)
    string(REGEX REPLACE "^tst_" "" base ${base})
    lorvessa_add_test(test_${folder}_${base} SOURCES ${test} LIBS ${support} ${ARG_LIBS} ENV ${ARG_ENV})
  endforeach()
endfunction()

# lorvessa_registry_text(<variable> <module folder>)
# The component registry's text, naming each module file in <module folder>
# (relative to the registry's own folder, or absolute).
function(lorvessa_registry_text variable folder)
  get_property(entries GLOBAL PROPERTY LORVESSA_COMPONENT_ENTRIES)
  set(text "[Classes]\n")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "=.*" "" id "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" module "${entry}")
    string(APPEND text "${id}=${folder}/$<TARGET_FILE_NAME:${module}>\n")
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# lorvessa_component_registry(<target>)
# Writes components.ini beside the program <target>: the hosted control classes
# and the modules that serve them, named relative to the registry, so that the
# build folder can be moved or copied whole; the program then builds after the
# modules.
function(lorvessa_component_registry target)
  get_property(modules GLOBAL PROPERTY LORVESSA_COMPONENT_MODULES)
  if(NOT modules)
    return()
  endif()
  add_dependencies(${target} ${modules})
  get_target_property(dir ${target} BINARY_DIR)
  get_property(written GLOBAL PROPERTY LORVESSA_COMPONENT_REGISTRIES)
  if(NOT "${dir}" IN_LIST written)
    set_property(GLOBAL APPEND PROPERTY LORVESSA_COMPONENT_REGISTRIES "${dir}")
    get_property(module_dir GLOBAL PROPERTY LORVESSA_COMPONENT_MODULE_DIR)
    file(RELATIVE_PATH relative ${dir} ${module_dir})
    if(relative STREQUAL "")
      set(relative ".")
    endif()
    lorvessa_registry_text(text "${relative}")
    file(GENERATE OUTPUT ${dir}/components.ini CONTENT "${text}")
  endif()
endfunction()

# lorvessa_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>])
# A libFuzzer target, built only with -DLORVESSA_FUZZ=ON and clang (see
# tests/rtf). The sources under test are compiled into it, so the fuzzer
# follows their branches; their classes' meta-objects come from the libraries.
function(lorvessa_add_fuzzer name)
  if(NOT (LORVESSA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}
                                             ${PROJECT_SOURCE_DIR}/tests/support)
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
