# Helpers that keep the layer rules in one place: a module is an object library made of every
# source in its folders; it may depend only on the modules named in DEPS (layers below it).

# tower_module(NAME DIRS <dir>... [DEPS <module>...] [LIBS <library>...])
function(tower_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
  else()
    # A module that is only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_LIBS})
  endif()
endfunction()

# Types register themselves from static initialisers next to their class, so executables link
# every object of the modules they name directly (object libraries), referenced or not.
function(tower_link_layers target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# tower_tests(NAME DIR <dir> LAYERS ...): one test executable per folder of tests/.
function(tower_tests name)
  cmake_parse_arguments(T "" "DIR" "LAYERS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  add_executable(${name} ${sources})
  tower_link_layers(${name} ${T_LAYERS})
  target_link_libraries(${name} PRIVATE test_support ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TOWER_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
