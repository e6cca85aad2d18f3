// The command line that starts the command interpreter: "cmd /c " and the
// batch file's path; and the texts the program itself puts into the batch
// line: the directory of each %PWD% and the trailing redirections with
// TEMP. Pure code.
#pragma once

#include <optional>
#include <string_view>

#include "core/text.h"

// What an entry writes for the current drive and directory: these five
// characters, upper case, matched byte for byte.
inline constexpr char kPlaceholder[] = "%PWD%";

// The first %pwd%, %Pwd% or the like in |text|, which a start leaves as it
// stands; nothing if every one is %PWD% itself.
std::optional<Text> PlaceholderInOtherCase(std::string_view text);

// The texts that the program itself put into the batch line. A command
// processor that parses the line takes them as units, whatever they hold.
struct InsertedTexts {
  // What replaced each %PWD%: drive, ":\" and WorkingPath; empty: none.
  Text directory;
  // The TEMP value of the trailing redirections; none: no such pair.
  std::optional<Text> temp;
};

// The command's output files in TEMP, behind the TEMP value.
inline constexpr char kOutputFileName[] = "\\~OUT.TXT";
inline constexpr char kErrorFileName[] = "\\~ERR.TXT";

// What the command processor says, instead of running the command, when
// one of the output files cannot be written, or when their folder is gone.
inline constexpr char kOutputFileRefused[] = "Zugriff verweigert.";
inline constexpr char kOutputPathMissing[] =
    "Das System kann den angegebenen Pfad nicht finden.";
// What the POSIX command processor says of a line it refuses to run: one
// that needs the directory quoted where its reader does not follow the
// shell.
inline constexpr char kRefusedSyntax[] = "Die Syntax des Befehls ist falsch.";

// The redirections that end every batch line, for the TEMP value |temp|:
// " >" TEMP "\~OUT.TXT 2>" TEMP "\~ERR.TXT".
inline Text RedirectionsOf(std::string_view temp) {
  Text tail = " >";
  tail += temp;
  tail += kOutputFileName;
  tail += " 2>";
  tail += temp;
  tail += kErrorFileName;
  return tail;
}

// The call of the interpreter that every command line begins with.
inline constexpr char kInterpreterCall[] = "cmd /c ";

// The batch file's path in |command_line|: the whole text behind "cmd /c ",
// whatever blanks TEMP holds. A command line over 124 characters, or of
// another form, is failure 5 at |at|.
std::string_view BatchPathOf(const Text& command_line, CallSite at);
