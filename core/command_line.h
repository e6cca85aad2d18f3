// The command line that starts the command interpreter: "cmd /c " and the
// batch file's path, and the texts the program itself put into the batch
// line. Pure code.
#pragma once

#include <string_view>

#include "core/text.h"

// The texts that the program itself put into the batch line. A command
// processor that parses the line takes them as units, whatever they hold.
struct InsertedTexts {
  Text directory;  // what replaced each %PWD%: drive, ":\" and WorkingPath
  Text temp;       // the TEMP value of the trailing redirections
};

// The call of the interpreter that every command line begins with.
inline constexpr char kInterpreterCall[] = "cmd /c ";

// The batch file's path in |command_line|: the whole text behind "cmd /c ",
// whatever blanks TEMP holds. A command line over 124 characters, or of
// another form, is failure 5 at |at|.
std::string_view BatchPathOf(const Text& command_line, CallSite at);
