# Prints the project's version as the build directory BUILD was configured
# with it (CPack's configuration holds it), for the scripts that name the
# packages:
#
#   cmake -DBUILD=build-package -P cmake/print_version.cmake
include(${BUILD}/CPackConfig.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${CPACK_PACKAGE_VERSION})
