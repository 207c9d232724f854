# game_library(NAME DIR [DEPS ...]): a static library from every .cpp below DIR.
# Sources are globbed so that adding a file needs no CMake edit.
function(game_library name dir)
  cmake_parse_arguments(GL "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${GL_DEPS})
    set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${GL_DEPS})
    set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
  endif()
endfunction()

# game_tests(NAME DIR [DEPS ...]): one GoogleTest executable from every .cpp below DIR,
# each test registered on its own so it runs in its own process.
function(game_tests name dir)
  cmake_parse_arguments(GT "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PRIVATE ${GT_DEPS} test_support GTest::gtest GTest::gmock)
  game_link_all(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Every platform module and game subsystem that has sources, for executables that need all.
function(game_link_all target)
  get_property(libs GLOBAL PROPERTY GAME_LIBRARIES)
  set(static_libs)
  foreach(lib ${libs})
    get_target_property(type ${lib} TYPE)
    # Platform modules link in their own dependency order through platform_all; putting them in
    # the group as well would make the group depend on itself.
    if(lib MATCHES "^platform_")
      target_link_libraries(${target} PRIVATE ${lib})
    elseif(type STREQUAL "STATIC_LIBRARY")
      list(APPEND static_libs ${lib})
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  if(static_libs)
    list(JOIN static_libs "," joined)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>")
    # usage requirements (include dirs, third-party libs) of each
    foreach(lib ${static_libs})
      target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
  endif()
endfunction()
