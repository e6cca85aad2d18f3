// Running a command line through the command interpreter and waiting for it.
#pragma once

#include <source_location>

#include "core/command_line.h"
#include "core/text.h"

// How a command line came to its end.
enum class CommandEnd {
  kRan,  // the interpreter ran the batch file, whatever its command did
  // The interpreter could not write an output file and ran nothing:
  kOutputRefused,      // access refused (kOutputFileRefused)
  kOutputPathMissing,  // the folder is gone (kOutputPathMissing)
  // The POSIX processor refuses every line and ran nothing (kRefusedSyntax).
  kLineRefused,
};

// Runs |command_line| ("cmd /c " and a batch file's path) and returns when
// the interpreter has ended; its exit status is not examined. The console is
// handed over around it. |inserted| are the texts the program put into the
// batch line, which the POSIX command processor takes as units (cmd finds
// them escaped in the line). An output file that cannot be written is found
// before any of the batch file runs, and the interpreter says nothing of it
// on the screen: the caller does. Failure 5 for a command line over 124
// characters or an interpreter that cannot be started, 7 for lack of memory.
[[nodiscard]] CommandEnd RunCommandLine(const Text& command_line,
                                        const InsertedTexts& inserted,
                                        CallSite at = CallSite::current());
