# Test executables: one per subsystem, each with its CTest label.
find_package(GTest REQUIRED)
include(GoogleTest)

# The test executables' own definitions (their precompiled header is built with the same ones).
# _REENTRANT comes with SDL's compile flags to the tests that link it; g++ refuses a precompiled
# header made without a macro the C library's headers read, so every test (and the header) gets
# it. It changes nothing here: glibc reads it as POSIX 1995, below what _GNU_SOURCE selects.
function(zoodrop_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    ZOODROP_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}/tests"
    ZOODROP_TEST_ASSET_DIR="${ZOODROP_ASSET_DIR}"
    ZOODROP_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}"
    _REENTRANT)
endfunction()
include(TestPrecompiledHeader)

# zoodrop_add_test(NAME name LABEL label SOURCES ... LIBS ...)
function(zoodrop_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  zoodrop_test_definitions(${T_NAME})
  zoodrop_set_warnings(${T_NAME})
  zoodrop_use_test_pch(${T_NAME})
  # NO_PRETTY_VALUES: a parameterised test is named by its name generator alone, never by its
  # parameter's bytes (which change with a rebuild and would break -R and --rerun-failed).
  gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

include(tests/state/tests.cmake OPTIONAL)
include(tests/platform/tests.cmake OPTIONAL)
include(tests/rules/tests.cmake OPTIONAL)
include(tests/board/tests.cmake OPTIONAL)
include(tests/items/tests.cmake OPTIONAL)
include(tests/screens/tests.cmake OPTIONAL)
include(tests/startup/tests.cmake OPTIONAL)
include(tests/online/tests.cmake OPTIONAL)
include(tests/refill/tests.cmake OPTIONAL)
include(tests/e2e/tests.cmake OPTIONAL)
include(tests/web/tests.cmake OPTIONAL)
include(tests/tools/tests.cmake OPTIONAL)
include(tests/app/tests.cmake OPTIONAL)
include(tests/server/tests.cmake OPTIONAL)
