# Fails on a source or header under ROOT that clang-format 14 (Debian's
# package clang-format-14, the version the tree is formatted with) would
# change: the style is .clang-format's, and tables whose columns are laid
# out by hand stand between "// clang-format off" and "// clang-format on".
# `clang-format-14 -i FILE` formats a file.
#
#   cmake -DROOT=<source dir> [-DPLANTED=ON] -P tests/formatting/check_formatting.cmake
#
# With PLANTED, ROOT is the tree of planted violations beside this file
# (see tests/rule_check.cmake).
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT names no source tree")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../rule_check.cmake)
set(kinds "not formatted")

find_program(CLANG_FORMAT NAMES clang-format-14)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format-14 is not installed (Debian package "
                      "clang-format-14; scripts/ensure-packages test)")
endif()

# The tree's sources and headers without the build trees; the planted file
# of this check only where it is the tree.
file(GLOB tops RELATIVE ${ROOT} ${ROOT}/*)
list(FILTER tops EXCLUDE REGEX "^(build|\\.)")
set(files "")
foreach(top IN LISTS tops)
  if(IS_DIRECTORY ${ROOT}/${top})
    file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.h)
    list(APPEND files ${found})
  endif()
endforeach()
if(NOT PLANTED)
  list(FILTER files EXCLUDE REGEX "^tests/formatting/unformatted/")
endif()
list(SORT files)

# One run for all: clang-format names each file it would change in its
# warnings ("<file>:<line>:<column>: error: code should be clang-formatted").
if(files)
  execute_process(
    COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${files}
    WORKING_DIRECTORY ${ROOT}
    OUTPUT_QUIET ERROR_VARIABLE warnings)
  string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted"
         lines "${warnings}")
  set(unformatted "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${line}")
    list(APPEND unformatted ${file})
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  foreach(file IN LISTS unformatted)
    refuse(${file} "not formatted" "not formatted as clang-format-14 -i ${file} would")
  endforeach()
endif()

finish_rule_check(${ROOT} "${files}" "${kinds}"
  "files that clang-format-14 would change"
  "every source and header formatted")
