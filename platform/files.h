// The program's one open file (file number 1) and the file operations of the
// list file and the batch file. Paths are DOS paths (see dos_path.h). Every
// operation that fails ends the program with its failure number, reported at
// the caller's position |at|.
#pragma once

#include <cstddef>
#include <optional>
#include <source_location>

#include "core/text.h"

// Opens the existing file |name| for reading. Failures 53, 70, 75, 76.
void OpenForReading(const Text& name, CallSite at = CallSite::current());

// True when no further byte can be read: the end of the file or a Ctrl-Z
// next. Consumes nothing.
bool AtEndOfFile(CallSite at = CallSite::current());

// Reads the next line: CR ends it (with one LF behind it), LF inside a line
// is an ordinary byte, zero bytes are dropped, Ctrl-Z ends the file.
// Failure 5 for a line over 32,767 bytes; 70 or 75 when reading fails.
Text ReadTextLine(CallSite at = CallSite::current());

// The same for the check of the list, which goes on over a line too long
// for a text: such a line is read to its end and gives nothing, with its
// length in |length|. Failures 70 and 75 when reading fails.
std::optional<Text> ReadTextLineOrLength(std::size_t& length,
                                         CallSite at = CallSite::current());

// Creates or truncates |path| for writing. A symbolic link, or a file that is
// not a regular file of the user's own, is refused with 75. Failures 64, 67,
// 70, 75, 76, 53.
void OpenForWriting(const Text& path, CallSite at = CallSite::current());

// Writes |line| and CR LF, buffered in 512 bytes. Failures 61, 70, 75.
void WriteTextLine(const Text& line, CallSite at = CallSite::current());

// Writes out the buffer and closes the file. Failures 61, 70, 75.
void CloseFile(CallSite at = CallSite::current());

// Removes |path|. Failures 53, 75.
void DeleteFile(const Text& path, CallSite at = CallSite::current());

// Writes out and closes the open file, if any, without reporting anything:
// for the program's ends.
void CloseAllFiles();
