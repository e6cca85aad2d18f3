// Running a command line through the command interpreter and waiting for it.
#pragma once

#include <source_location>

#include "core/command_line.h"
#include "core/text.h"

// Runs |command_line| ("cmd /c " and a batch file's path) and returns when
// the interpreter has ended; its exit status is not examined. The console is
// handed over around it. |inserted| are the texts the program put into the
// batch line, which the POSIX command processor takes as units (cmd finds
// them escaped in the line). Failure 5 for a command line over 124
// characters or an interpreter that cannot be started, 7 for lack of memory.
void RunCommandLine(const Text& command_line, const InsertedTexts& inserted,
                    CallSite at = CallSite::current());
