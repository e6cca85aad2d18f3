# The Windows side of the build (mingw-w64, see cmake/mingw-w64.cmake): a
# static folienreihe.exe that imports only system DLLs, and its unit tests
# with GoogleTest from Debian's sources, run by CTest under Wine.

target_link_options(folienreihe PRIVATE -static)

set(FOLIENREIHE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources to build for Windows")
if(NOT EXISTS ${FOLIENREIHE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(STATUS "No GoogleTest sources in ${FOLIENREIHE_GOOGLETEST_SOURCE}: "
                 "building folienreihe.exe without its tests")
  return()
endif()

# GoogleTest is not ours to hold to our warning flags.
get_directory_property(saved_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${FOLIENREIHE_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${saved_options}")

# The unit tests of both builds and those of the Windows folder.
add_executable(unit_tests ${unit_test_sources} ${windows_unit_test_sources})
target_link_libraries(unit_tests PRIVATE program_objects gtest gtest_main)
target_link_options(unit_tests PRIVATE -static)
target_compile_definitions(unit_tests PRIVATE
  FOLIENREIHE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_test(NAME unit COMMAND unit_tests)
set_tests_properties(unit PROPERTIES LABELS unit TIMEOUT 600)
