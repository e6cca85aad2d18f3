// Running a command line through the command interpreter and waiting for it.
#pragma once

#include <source_location>
#include <string_view>

#include "system/text.h"

// The texts that the program itself put into the batch line. A command
// processor that parses the line takes them as units, whatever they hold.
struct InsertedTexts {
  Text directory;  // what replaced each %PWD%: drive, ":\" and WorkingPath
  Text temp;       // the TEMP value of the trailing redirections
};

// Runs |command_line| ("cmd /c " and a batch file's path) and returns when
// the interpreter has ended; its exit status is not examined. The console is
// handed over around it. Failure 5 for a command line over 124 characters or
// an interpreter that cannot be started, 7 for lack of memory.
void RunCommandLine(const Text& command_line, const InsertedTexts& inserted,
                    CallSite at = CallSite::current());

// The call of the interpreter that every command line begins with.
inline constexpr char kInterpreterCall[] = "cmd /c ";

// The batch file's path in |command_line|: the whole text behind "cmd /c ",
// whatever blanks TEMP holds. A command line over 124 characters, or of
// another form, is failure 5 at |at|.
std::string_view BatchPathOf(const Text& command_line, CallSite at);
