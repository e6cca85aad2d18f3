# The tests CTest runs: the rules of the tree in both builds, and
# on POSIX the unit and end-to-end tests, one CTest test per test case
# (`ctest -N` lists them, `ctest -R` picks one, each has its own timeout).
# The cases are listed from the test programs just before the tests run, so
# that a cross build needs no emulator at build time.
#
# Labels: unit, e2e and fuzz (cmake/fuzz.cmake); `ctest -L e2e` runs one
# kind. Parameterised cases are named by their index: some parameters print
# as bytes that differ from run to run.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The tree's rules: the layers' includes, that every source and test file
# is in the build's lists, and that every file is formatted. Each check also runs on its small tree of
# planted violations, where it must catch each one as planted.
function(add_rule_check name check planted)
  set(check ${PROJECT_SOURCE_DIR}/${check})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${check})
  add_test(NAME ${name}_catch_planted_violations
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/${planted} -DPLANTED=ON
            -P ${check})
  set_tests_properties(${name} ${name}_catch_planted_violations
    PROPERTIES LABELS unit TIMEOUT 60)
endfunction()
add_rule_check(include_rules
  tests/include_rules/check_includes.cmake tests/include_rules/forbidden)
add_rule_check(build_lists
  tests/build_lists/check_build_lists.cmake tests/build_lists/unlisted)
add_rule_check(formatting
  tests/formatting/check_formatting.cmake tests/formatting/unformatted)

if(WIN32)
  return()  # cmake/windows.cmake builds GoogleTest and the unit tests
endif()
find_package(GTest QUIET)
# ncurses' own reading of the terminfo database is what the unit tests hold
# the program's reader against; the program itself does without it.
find_library(TINFO_LIBRARY NAMES tinfo ncurses)
if(NOT GTest_FOUND OR NOT TINFO_LIBRARY)
  message(STATUS "GoogleTest or ncurses' terminfo library not found: "
                 "building the program without its tests")
  return()
endif()
include(GoogleTest)
# GoogleTest's header and the standard headers it brings take longer to read
# than most test files take to compile: each test program reads them once
# (target_precompile_headers).

add_executable(unit_tests ${unit_test_sources} ${posix_unit_test_sources})
target_link_libraries(unit_tests PRIVATE program_objects folienreihe_warnings
  GTest::gtest GTest::gtest_main ${TINFO_LIBRARY})
target_compile_definitions(unit_tests PRIVATE
  FOLIENREIHE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_precompile_headers(unit_tests PRIVATE <gtest/gtest.h>)
gtest_discover_tests(unit_tests TEST_PREFIX unit. NO_PRETTY_VALUES
  PROPERTIES LABELS unit TIMEOUT 60)

# The real program in private tmux panes: each case has its own server and
# directories, so they run side by side (ctest -j).
add_executable(e2e_tests ${e2e_test_sources})
target_link_libraries(e2e_tests PRIVATE folienreihe_warnings
  GTest::gtest GTest::gtest_main)
target_include_directories(e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(e2e_tests PRIVATE
  FOLIENREIHE_BINARY="$<TARGET_FILE:folienreihe>"
  FOLIENREIHE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(e2e_tests folienreihe)
target_precompile_headers(e2e_tests PRIVATE <gtest/gtest.h>)
gtest_discover_tests(e2e_tests TEST_PREFIX e2e. NO_PRETTY_VALUES
  PROPERTIES LABELS e2e TIMEOUT 120)
