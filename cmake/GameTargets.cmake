# game_library(NAME DIR [EXCLUDE SUBDIR ...] [DEPS ...]): a static library from every .cpp below
# DIR (less the EXCLUDE sub-folders, which are libraries of their own). Sources are globbed so
# that adding a file needs no CMake edit. DEPS are the libraries below it that it uses; nothing
# else links in, so an include the wrong way fails to link.
function(game_library name dir)
  cmake_parse_arguments(GL "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(sub ${GL_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${GL_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${GL_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
endfunction()

# game_tests(NAME DIR [DEPS ...] [LAUNCHER command ...]): one GoogleTest executable from every .cpp
# below DIR, each test registered on its own so it runs in its own process (through LAUNCHER when
# given, e.g. a script that starts an X server). The shared fixtures (test_support) bring the
# composition and with it every library.
function(game_tests name dir)
  cmake_parse_arguments(GT "" "" "DEPS;LAUNCHER" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PRIVATE ${GT_DEPS} test_support GTest::gtest GTest::gmock)
  if(GT_LAUNCHER)
    # gtest_discover_tests runs the tests (and lists them) through this.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${GT_LAUNCHER}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
