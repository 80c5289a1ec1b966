# vtq_glob(<var> <patterns...>): file(GLOB) whose patterns are recorded for vtq_sources.cmake (see
# the top CMakeLists.txt). A build re-checks no folder; scripts/build configures again when a file
# was added or removed.
function(vtq_glob var)
  file(GLOB found ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VTQ_GLOB_PATTERNS ${ARGN})
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# vtq_add_area(<name> DEPS <libs...>): one static library vtq_<name> from every .cpp of the folder.
function(vtq_add_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  vtq_glob(srcs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(vtq_${name} STATIC ${srcs})
  target_include_directories(vtq_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vtq_${name} PUBLIC ${A_DEPS})
endfunction()

# vtq_add_tests(<name> [ON_DISPLAY] [TIMEOUT <seconds>] LIBS <libs...>): one test binary from
# every .cpp of tests/<name>, with the shared test main and support code, its cases discovered by
# CTest. Its tests run offscreen; with ON_DISPLAY the folder brings its own main, which runs them
# on a display of their own. Each case is stopped, and fails, past its time limit (600 s; 1200 s on
# a display, which starts a server of its own; times VTQ_TIMEOUT_SCALE where it is set), so that no
# hung case holds up the run. The limit only catches a hang: it is many times a case's time on a
# quiet machine, so that a machine busy with other builds and suites fails none. The scale is also in the tests' environment (1 where it is not set),
# and the display tests' deadlines for the program grow by it: limit and deadlines stay in step,
# whatever the caller's own environment holds.
function(vtq_add_tests name)
  cmake_parse_arguments(A "ON_DISPLAY" "TIMEOUT" "LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    if(A_ON_DISPLAY)
      set(A_TIMEOUT 1200)
    else()
      set(A_TIMEOUT 600)
    endif()
  endif()
  # A sanitized build runs several times slower: its limits grow by VTQ_TIMEOUT_SCALE.
  set(scale 1)
  if(VTQ_TIMEOUT_SCALE)
    set(scale ${VTQ_TIMEOUT_SCALE})
  endif()
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${scale}")
  vtq_glob(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE vtq_test_support ${A_LIBS} GTest::gtest GTest::gmock)
  set(env "VTQ_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(NOT A_ON_DISPLAY)
    set(env "QT_QPA_PLATFORM=offscreen;${env}")
  endif()
  # A test that waits on the program's own pace reads the scale too.
  set(env "${env};VTQ_TIMEOUT_SCALE=${scale}")
  # The cases are listed when ctest runs, never by the build: running a program the build has just
  # linked can fail on a busy machine ("Text file busy") and stop the build for nothing.
  gtest_discover_tests(test_${name} PROPERTIES ENVIRONMENT "${env}" DISCOVERY_TIMEOUT 60
                       DISCOVERY_MODE PRE_TEST)
  # gtest_discover_tests splits a list-valued ENVIRONMENT into separate properties, so the
  # variables (and the time limit with them) are set on the discovered tests (test_<name>_TESTS)
  # once ctest has read them.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_environment.cmake)
  file(WRITE ${env_file}
    "if(test_${name}_TESTS)\n"
    "  set_tests_properties(\${test_${name}_TESTS} PROPERTIES ENVIRONMENT "
    "\"${env}\" TIMEOUT ${A_TIMEOUT})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
