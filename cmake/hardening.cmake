# Debian's hardening of every program it builds, taken from dpkg-buildflags
# with each of its hardening features on: fortified functions, the stack
# protector, format checks, full RELRO with immediate binding (and PIE, which
# Debian's compilers make anyway). The flags come from the machine's own
# dpkg-buildflags, so a newer Debian's hardening comes with it.
#
# Not in a Debug build (the fortified functions need the optimiser), not in
# the sanitizer build, whose runtime checks the same calls and more, and not
# for Windows: RELRO is ELF's, and mingw-w64's linker marks the .exe for
# address randomisation and data execution prevention by itself.
include_guard(GLOBAL)

option(FOLIENREIHE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(NOT FOLIENREIHE_HARDENING OR WIN32 OR FOLIENREIHE_SANITIZE)
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "No dpkg-buildflags (package dpkg-dev): building without "
                 "Debian's hardening flags")
  return()
endif()

# Only the hardening: the optimisation and debug information stay the build
# type's, and the source paths are mapped in CMakeLists.txt already.
set(hardening_only
  DEB_BUILD_MAINT_OPTIONS=hardening=+all\ reproducible=-all
  DEB_CXXFLAGS_MAINT_STRIP=-g\ -O2)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${hardening_only} ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${status}")
  endif()
  separate_arguments(hardening_${kind} UNIX_COMMAND "${flags}")
endforeach()
string(JOIN " " shown ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS})
message(STATUS "Debian's hardening flags: ${shown}")

set(not_debug $<NOT:$<CONFIG:Debug>>)
add_compile_options("$<${not_debug}:${hardening_CPPFLAGS};${hardening_CXXFLAGS}>")
add_link_options("$<${not_debug}:${hardening_LDFLAGS}>")
