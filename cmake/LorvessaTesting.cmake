# lorvessa_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# A Qt Test executable registered with CTest, run on Qt's offscreen platform.
function(lorvessa_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LORVESSA_BUILD_DIR=${CMAKE_BINARY_DIR};${ARG_ENV}")
endfunction()
