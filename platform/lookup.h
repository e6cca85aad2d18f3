// What the check of the list asks of the platform: how its command
// processor reads an entry, where a command of the batch file runs, and
// whether what a word names is there, found as that processor would find
// it. Nothing of an entry is run. Paths are the platform's own: host paths
// on POSIX, where the words arrive mapped as the command processor maps
// them.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/command_line.h"
#include "core/command_scan.h"
#include "core/text.h"

// The words of the command text of an entry as the platform's command
// processor reads them (the shell's rules on POSIX, cmd's on Windows), with
// %PWD% standing for |directory| (drive, ":\" and WorkingPath) and |temp|
// the TEMP of the redirections behind it.
ScannedLine ScanEntry(std::string_view command_text, const Text& directory,
                      const Text& temp);

// The folder that the commands of a batch file run in, for the directory
// text |directory|.
Text StartFolder(const Text& directory);

// |name| taken in |folder| where it is relative.
Text PathInFolder(const Text& folder, const Text& name);

// The folder that holds |path|; empty when |path| names none.
Text ParentFolder(const Text& path);

// Whether |word| is by its form an option of a program: "-x", and on
// Windows "/x" too.
bool IsOptionWord(std::string_view word);

// Whether the platform's processor takes |name| as one of its own commands.
bool IsProcessorCommand(std::string_view name);

// Whether |word| names a path rather than a program to search for.
bool NamesPath(std::string_view word);

enum class PathKind { kMissing, kFile, kFolder };

PathKind KindOfPath(const Text& path);

struct ProgramLookup {
  enum class Outcome { kFound, kMissing, kNotRunnable, kFolder };
  Outcome outcome = Outcome::kMissing;
  Text path;  // where it was found
};

// How the processor finds the program |name| for a command that runs in
// |folder|: a name without a path on PATH (on Windows first in the folder,
// with the endings of PATHEXT), a path in the folder.
ProgramLookup LookUpProgram(const Text& name, const Text& folder);

// The processor's own message where it would refuse to run the batch line
// |line| that holds |inserted|; empty where it runs it.
Text ProcessorRefusal(const Text& line, const InsertedTexts& inserted);

// Whether the batch file carries the character |code_point| of an entry
// that is UTF-8 to the command processor as that character.
bool BatchFileCarries(char32_t code_point);

// |path| as the user knows it on this platform: on POSIX the host path of a
// Z: path.
Text HostForm(const Text& path);

// The longest batch line the platform's processor reads.
std::size_t MaxBatchLineLength();
