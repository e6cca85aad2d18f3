# Reads the #include lines of the production sources under ROOT and fails
# on an edge that the layers forbid:
#   core/              only core/; no OS header
#   platform/          (the seam) core/ and platform/; its headers not
#                      platform/host/, so that what includes them never
#                      reaches a primitive; no OS header
#   platform/host/     (the primitives each platform gives the seam's
#                      policy) core/, platform/ and itself; no OS header
#   platform/posix/    core/, platform/, platform/host/ and itself; no
#                      Windows header
#   platform/windows/  core/, platform/, platform/host/ and itself; no POSIX
#                      header
#   screen/            itself and core/console.h, core/text.h, core/cp437.h
#   control/           itself, screen/, core/ and platform/, neither the
#                      primitives nor a platform folder
# and on a source in any other folder under core/, platform/, screen/ or
# control/, which no rule would hold. An OS header is any <...> include that
# is not a C++ standard header (those have neither a dot nor a slash in
# their name).
#
#   cmake -DROOT=<source dir> [-DPLANTED=ON] -P tests/include_rules/check_includes.cmake
#
# With PLANTED, ROOT is the tree of planted violations beside this file
# (see tests/rule_check.cmake).
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT names no source tree")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../rule_check.cmake)
set(kinds "layer edge" "OS header" "other platform's header" "unknown folder")

set(windows_header "^(windows|win[a-z0-9]*|[a-z]*api[a-z0-9]*|tlhelp32|psapi|io|direct|conio|process)\\.h$")

# The layer of a path relative to ROOT, or "" outside the production code.
function(layer_of path result)
  if(path MATCHES "^platform/host/[^/]+$")
    set(layer host)
  elseif(path MATCHES "^platform/posix/[^/]+$")
    set(layer posix)
  elseif(path MATCHES "^platform/windows/[^/]+$")
    set(layer windows)
  elseif(path MATCHES "^platform/[^/]+$")
    set(layer seam)
  elseif(path MATCHES "^(core|screen|control)/[^/]+$")
    set(layer ${CMAKE_MATCH_1})
  else()
    set(layer "")
  endif()
  set(${result} ${layer} PARENT_SCOPE)
endfunction()

set(allowed_core core)
set(allowed_seam core seam host)
set(allowed_seam_header core seam)
set(allowed_host core seam host)
set(allowed_posix core seam host posix)
set(allowed_windows core seam host windows)
set(allowed_screen screen)
set(allowed_control control screen core seam)
set(screen_may_include core/console.h core/text.h core/cp437.h)

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/core/* ${ROOT}/platform/* ${ROOT}/screen/* ${ROOT}/control/*)
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
foreach(source IN LISTS sources)
  layer_of(${source} from)
  if(NOT from)
    refuse(${source} "unknown folder" "in a folder the layers do not know")
    continue()
  endif()
  set(rules ${from})
  set(shown ${from})
  if(from STREQUAL "seam" AND source MATCHES "\\.h$")
    set(rules seam_header)
    set(shown "seam header")
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
      layer_of(${target} to)
      if(from STREQUAL "screen" AND target IN_LIST screen_may_include)
        continue()
      endif()
      if(NOT to OR NOT to IN_LIST allowed_${rules})
        refuse(${source} "layer edge" "(${shown}) includes \"${target}\"")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT header MATCHES "[./]")
        continue()  # a C++ standard header
      endif()
      string(TOLOWER ${header} lower)
      if(from STREQUAL "windows")
        if(NOT lower MATCHES "${windows_header}")
          refuse(${source} "other platform's header"
                 "(windows) includes <${header}>, not a Windows header")
        endif()
      elseif(from STREQUAL "posix")
        if(lower MATCHES "${windows_header}")
          refuse(${source} "other platform's header"
                 "(posix) includes <${header}>, a Windows header")
        endif()
      else()
        refuse(${source} "OS header" "(${from}) includes the OS header <${header}>")
      endif()
    endif()
  endforeach()
endforeach()

if(NOT sources)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
list(LENGTH sources count)
finish_rule_check(${ROOT} "${sources}" "${kinds}"
  "includes that cross the layers, or sources outside them"
  "${count} files: every include within the layers")
