# Fails when a source or test file under ROOT is in none of the build's
# lists, where it would silently never build or run:
#   a .cpp of a layer, of tests/unit/ (posix/, windows/) or of tests/e2e/
#                      in its folder's list of cmake/sources.cmake (the rules below)
#   tests/fuzz/<name>_fuzz.cpp    <name> in fuzz_targets of cmake/sources.cmake
#   tests/e2e/wine/               named in tests/e2e/wine/CMakeLists.txt
#   control/main.cpp, tests/fuzz/replay_main.cpp   named in the CMake file that builds them
#   a header                      included by another file of the tree
# and on a source in a folder that no rule names, such as platform/host/,
# which holds only the primitives' headers (each platform defines them in
# its own folder). The build's own trees (build*/) are not read; the files
# that nothing builds on purpose are named in |not_built|.
#
#   cmake -DROOT=<source dir> [-DPLANTED=ON] -P tests/build_lists/check_build_lists.cmake
#
# With PLANTED, ROOT is the tree of planted violations beside this file
# (see tests/rule_check.cmake).
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT names no source tree")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../rule_check.cmake)
set(kinds "list of sources.cmake" "fuzz target" "CMake file" "header" "unknown folder")

# Built by nothing, on purpose: the trees of planted violations.
set(not_built
  tests/include_rules/forbidden/
  tests/build_lists/unlisted/
  tests/formatting/unformatted/
)

# Where each source is listed: the first rule whose pattern matches its
# path names a list of cmake/sources.cmake, or a CMake file (a name with a
# dot) that names the source.
set(rules
  "^control/main\\.cpp$"             CMakeLists.txt
  "^tests/fuzz/replay_main\\.cpp$"   cmake/fuzz.cmake
  "^tests/fuzz/[^/]+_fuzz\\.cpp$"    fuzz_targets
  "^tests/e2e/wine/[^/]+\\.(cpp|c)$" tests/e2e/wine/CMakeLists.txt
  "^core/[^/]+\\.cpp$"               core_sources
  "^platform/[^/]+\\.cpp$"           seam_sources
  "^platform/posix/[^/]+\\.cpp$"     posix_sources
  "^platform/windows/[^/]+\\.cpp$"   windows_sources
  "^screen/[^/]+\\.cpp$"             screen_sources
  "^control/[^/]+\\.cpp$"            control_sources
  "^tests/unit/[^/]+\\.cpp$"         unit_test_sources
  "^tests/unit/posix/[^/]+\\.cpp$"   posix_unit_test_sources
  "^tests/unit/windows/[^/]+\\.cpp$" windows_unit_test_sources
  "^tests/e2e/[^/]+\\.cpp$"          e2e_test_sources
)

if(EXISTS ${ROOT}/cmake/sources.cmake)
  include(${ROOT}/cmake/sources.cmake)
endif()

# Every source and header under ROOT but the build's trees and |not_built|.
function(tree_sources result)
  file(GLOB tops RELATIVE ${ROOT} ${ROOT}/*)
  list(FILTER tops EXCLUDE REGEX "^(build|\\.)")
  set(found "")
  foreach(top IN LISTS tops)
    if(IS_DIRECTORY ${ROOT}/${top})
      file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${top}/*)
      list(APPEND found ${files})
    else()
      list(APPEND found ${top})
    endif()
  endforeach()
  list(FILTER found INCLUDE REGEX "\\.(c|cc|cpp|cxx|h|hh|hpp)$")
  foreach(skipped IN LISTS not_built)
    list(FILTER found EXCLUDE REGEX "^${skipped}")
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Whether the CMake file |cmake_file| names |source| outside its comments,
# from the top of the tree or from its own folder.
function(named_in cmake_file source result)
  set(text "")
  if(EXISTS ${ROOT}/${cmake_file})
    file(STRINGS ${ROOT}/${cmake_file} lines REGEX "^[ \t]*[^# \t]")
    list(JOIN lines "\n" text)
  endif()
  get_filename_component(folder ${cmake_file} DIRECTORY)
  set(names ${source})
  if(folder AND source MATCHES "^${folder}/(.+)$")
    list(APPEND names ${CMAKE_MATCH_1})
  endif()
  set(named FALSE)
  foreach(name IN LISTS names)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${name}")
    if(text MATCHES "(^|[/ \t(\"])${pattern}([ \t)\"\n]|$)")
      set(named TRUE)
    endif()
  endforeach()
  set(${result} ${named} PARENT_SCOPE)
endfunction()

# Refuses |source| unless the list of the first rule that matches it holds it.
function(check_listed source)
  set(remaining ${rules})
  while(remaining)
    list(POP_FRONT remaining pattern list)
    if(NOT source MATCHES "${pattern}")
      continue()
    endif()
    if(list STREQUAL "fuzz_targets")
      string(REGEX REPLACE "^.*/([^/]+)_fuzz\\.cpp$" "\\1" name ${source})
      if(NOT name IN_LIST fuzz_targets)
        refuse(${source} "fuzz target"
               "${name} is missing from fuzz_targets in cmake/sources.cmake")
      endif()
    elseif(list MATCHES "\\.")
      named_in(${list} ${source} named)
      if(NOT named)
        refuse(${source} "CMake file" "named nowhere in ${list}")
      endif()
    elseif(NOT source IN_LIST ${list})
      refuse(${source} "list of sources.cmake"
             "missing from ${list} in cmake/sources.cmake")
    endif()
    return()
  endwhile()
  refuse(${source} "unknown folder"
         "no build list takes a source of this folder (the rules of tests/build_lists/check_build_lists.cmake)")
endfunction()

tree_sources(sources)
if(NOT sources)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
set(included "")
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(line MATCHES "\"([^\"]+)\"" AND NOT CMAKE_MATCH_1 STREQUAL source)
      list(APPEND included ${CMAKE_MATCH_1})
    endif()
  endforeach()
endforeach()
foreach(source IN LISTS sources)
  if(source MATCHES "\\.(h|hh|hpp)$")
    if(NOT source IN_LIST included)
      refuse(${source} "header" "included by no other file of the tree")
    endif()
  else()
    check_listed(${source})
  endif()
endforeach()

list(LENGTH sources count)
finish_rule_check(${ROOT} "${sources}" "${kinds}"
  "sources that no build takes (add each to its list)"
  "${count} files: each in its build list or included")
