# Small helpers shared by the folder CMakeLists.

# gaterush_library(NAME folder/ [SEPARATE_BACKEND] [DEPS ...]): a static library from every .cpp in
# the folder. SEPARATE_BACKEND leaves folder/backend/ out: that is gaterush_backend's target.
function(gaterush_library name dir)
  cmake_parse_arguments(ARG "SEPARATE_BACKEND" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(ARG_SEPARATE_BACKEND)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/backend/")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE GATERUSH_CONTENT_DIR="${GATERUSH_CONTENT_DIR}")
  set_property(GLOBAL APPEND PROPERTY GATERUSH_LIBS ${name})
endfunction()

# gaterush_backend(NAME folder/ DEPS ... [PRIVATE_DEPS ...]): the platform backend in folder/backend/
# as its own library. Only the program, the benchmarks and the tests that ask for it link it (and
# with it the platform libraries), and the program chooses it at start-up (useOgreBackend() ...).
function(gaterush_backend name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/backend/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE GATERUSH_CONTENT_DIR="${GATERUSH_CONTENT_DIR}")
  set_property(GLOBAL APPEND PROPERTY GATERUSH_LIBS ${name})
  set_property(GLOBAL APPEND PROPERTY GATERUSH_BACKENDS ${name})
endfunction()

# gaterush_test(NAME folder/ DEPS ...): one gtest binary from every .cpp in a tests/ folder. The
# all-tracks race cases take a minute alone and several on a loaded machine, hence the long limit.
function(gaterush_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE GATERUSH_CONTENT_DIR="${GATERUSH_CONTENT_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# gaterush_window_test(NAME...): tests that open a window under Xvfb take turns (xvfb-run -a can hand
# two runs started together the same display). Under the sanitizers the GL driver's own leaks and
# OGRE's PNG codec (malloc freed with delete[]) are not ours to report.
function(gaterush_window_test)
  foreach(t ${ARGN})
    set_tests_properties(${t} PROPERTIES RESOURCE_LOCK xvfb)
    if(GATERUSH_SANITIZE)
      set_tests_properties(${t} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=alloc_dealloc_mismatch=0:detect_leaks=0")
    endif()
  endforeach()
endfunction()
