// What the check of the list asks of the platform: how its command
// processor splits an entry, and whether what a word names is there, found
// as that processor would find it. Nothing of an entry is run.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/command_scan.h"
#include "core/text.h"

// The words of the command text of an entry, as the platform's command
// processor reads them (the shell's rules on POSIX, cmd's on Windows).
std::vector<ScannedWord> ScanEntryWords(std::string_view command_text);

// Whether the platform's processor takes |name| as one of its own commands.
bool IsProcessorCommand(std::string_view name);

// Whether |word| names a path rather than a program to search for.
bool NamesPath(std::string_view word);

// Whether the program |name| would be found: a name without a path on PATH
// (on Windows first in the current folder, with the endings of PATHEXT); a
// path (a DOS path on POSIX) as an existing, executable file.
bool ProgramExists(const Text& name);

// Whether the DOS path |path| names an existing file or folder.
bool PathExists(const Text& path);

// |path| as the user knows it on this platform: on POSIX the host path of a
// Z: path.
Text HostForm(const Text& path);

// The longest batch line the platform's processor reads.
std::size_t MaxBatchLineLength();
