# The tests of the Windows build (mingw-w64, see cmake/mingw-w64.cmake):
# the unit tests with GoogleTest from Debian's sources, static like
# folienreihe.exe, run by CTest under Wine.

set(FOLIENREIHE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources to build for Windows")
if(NOT EXISTS ${FOLIENREIHE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(STATUS "No GoogleTest sources in ${FOLIENREIHE_GOOGLETEST_SOURCE}: "
                 "building folienreihe.exe without its tests")
  return()
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${FOLIENREIHE_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)

# The unit tests of both builds and those of the Windows folder, listed and
# run under Wine (CMAKE_CROSSCOMPILING_EMULATOR) when CTest starts. They
# share the Wine prefix of the test run; none of them writes to its registry.
include(GoogleTest)
add_executable(unit_tests ${unit_test_sources} ${windows_unit_test_sources})
target_link_libraries(unit_tests PRIVATE program_objects folienreihe_warnings
  gtest gtest_main)
target_link_options(unit_tests PRIVATE -static)
target_compile_definitions(unit_tests PRIVATE
  FOLIENREIHE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# GoogleTest's header, read once (see cmake/tests.cmake).
target_precompile_headers(unit_tests PRIVATE <gtest/gtest.h>)
gtest_discover_tests(unit_tests TEST_PREFIX unit. NO_PRETTY_VALUES
  DISCOVERY_TIMEOUT 120 PROPERTIES LABELS unit TIMEOUT 120)
