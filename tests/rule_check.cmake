# What the checks of the tree's rules share (tests/include_rules/,
# tests/build_lists/): each names the kinds of violation it knows, reports
# each violation as one line "  <file>: <reason>", and fails when there is
# any.
#
# Run with -DPLANTED=ON on a small tree of planted violations, a check
# passes instead when each file there that holds a line "Refused: <text>"
# is reported with a reason containing that text, no other file is
# reported, and every kind the check knows is among the reports: so a
# check that stops seeing a kind fails its own test.

set_property(GLOBAL PROPERTY rule_check_reports "")
set_property(GLOBAL PROPERTY rule_check_kinds_seen "")

# Reports |file| for a violation of |kind|, one of those the check names.
function(refuse file kind reason)
  set_property(GLOBAL APPEND_STRING PROPERTY rule_check_reports "  ${file}: ${reason}\n")
  set_property(GLOBAL APPEND_STRING PROPERTY "rule_check_reported_${file}" "${reason}\n")
  set_property(GLOBAL APPEND PROPERTY rule_check_kinds_seen ${kind})
endfunction()

# What the planted files of |files| expect that is not so, into |result|.
function(planted_mismatches root files result)
  set(mismatches "")
  foreach(file IN LISTS files)
    get_property(reported GLOBAL PROPERTY "rule_check_reported_${file}")
    file(STRINGS ${root}/${file} expected_lines REGEX "Refused: ")
    if(NOT expected_lines AND reported)
      string(APPEND mismatches "  ${file}: refused though it plants nothing: ${reported}")
    endif()
    foreach(line IN LISTS expected_lines)
      string(REGEX REPLACE ".*Refused: " "" expected "${line}")
      string(FIND "${reported}" "${expected}" at)
      if(at EQUAL -1)
        string(APPEND mismatches "  ${file}: not refused for \"${expected}\"\n")
      endif()
    endforeach()
  endforeach()
  set(${result} "${mismatches}" PARENT_SCOPE)
endfunction()

# Ends the check of |files| under |root|, which knows the violations |kinds|:
# |what| says what a report is about, |passed| what holds when none is made.
function(finish_rule_check root files kinds what passed)
  get_property(reports GLOBAL PROPERTY rule_check_reports)
  if(NOT PLANTED)
    if(reports)
      message(FATAL_ERROR "${what}:\n${reports}")
    endif()
    message(STATUS "${passed}")
    return()
  endif()
  planted_mismatches(${root} "${files}" mismatches)
  get_property(seen GLOBAL PROPERTY rule_check_kinds_seen)
  foreach(kind IN LISTS kinds)
    if(NOT kind IN_LIST seen)
      string(APPEND mismatches "  no planted file shows the kind \"${kind}\"\n")
    endif()
  endforeach()
  if(mismatches)
    message(FATAL_ERROR "the planted violations are not caught as planted:\n"
                        "${mismatches}what the check reported:\n${reports}")
  endif()
  list(LENGTH files count)
  message(STATUS "${count} planted files: every violation caught as planted")
endfunction()
