# One precompiled header for every test executable: GoogleTest, GoogleMock and the standard
# library headers most tests use. Parsing gtest and gmock alone costs each test file about a
# second, about as much as compiling the file's own tests in a release build; with ~80 test
# files in each of the three clang++ builds CI makes, that is minutes of CI on two cores.
# zoodrop_test_pch is built once (with the tests' own flags and definitions, which the compiler
# requires to match) and every test executable reuses its header.
# scripts/check-style hands clang-tidy the compile commands without it (clang-tidy is slower
# with it, and so each test file is checked to include what it uses).
# clang++ only: g++ 12 reports its false out-of-bounds warnings from inside the standard library's
# string code (-Warray-bounds, which it keeps quiet in a system header) when the header comes
# precompiled, so the g++ build parses the headers as before.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(default_test_pch ON)
else()
  set(default_test_pch OFF)
endif()
option(ZOODROP_TEST_PCH "Precompile the test executables' common headers" ${default_test_pch})

function(zoodrop_use_test_pch target)
  if(NOT ZOODROP_TEST_PCH)
    return()
  endif()
  if(NOT TARGET zoodrop_test_pch)
    set(source "${CMAKE_BINARY_DIR}/zoodrop_test_pch.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles the tests' precompiled header.\n")
    add_library(zoodrop_test_pch OBJECT "${source}")
    target_link_libraries(zoodrop_test_pch PRIVATE GTest::gtest GTest::gmock)
    zoodrop_test_definitions(zoodrop_test_pch)
    zoodrop_set_warnings(zoodrop_test_pch)
    target_precompile_headers(zoodrop_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <chrono> <filesystem> <fstream> <functional> <map> <memory> <sstream>
      <string> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM zoodrop_test_pch)
endfunction()
