# Helpers that keep the layer rules in one place: a module is an object library made of every
# source in its folders; it may depend only on the modules named in DEPS (layers below it).

# tower_module(NAME DIRS <dir>... [EXCLUDE <dir>...] [DEPS <module>...] [LIBS <library>...])
# EXCLUDE leaves out folders inside DIRS that are modules of their own.
# Its include root holds links to its own folders only (build/include/NAME/engine/core -> the
# sources); the roots of DEPS come with them, so a module sees its own and lower folders and an
# include of a higher one does not compile. tools/include-check checks the rest (layers above
# the engine, private headers).
function(tower_module name)
  cmake_parse_arguments(M "" "" "DIRS;EXCLUDE;DEPS;LIBS" ${ARGN})
  set(sources)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    foreach(excluded ${M_EXCLUDE})
      foreach(source ${found})
        string(FIND "${source}" "${excluded}/" at)
        if(at EQUAL 0)
          list(REMOVE_ITEM found ${source})
        endif()
      endforeach()
    endforeach()
    list(APPEND sources ${found})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  endforeach()
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
  else()
    # A module that is only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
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
