// What the command interpreter is given of a line of the list file. One
// implementation per platform: each hands its interpreter the encoding it
// reads, and the batch line in the form it parses.
#pragma once

#include "core/command_line.h"
#include "core/text.h"

// The bytes that the batch file receives for |line|.
Text CommandText(const Text& line);

// The batch line |line| (without its line end), in which the program put
// |inserted|, as the platform's command processor must read it: as it is
// on POSIX, whose processor knows the inserted texts; on Windows with them
// escaped for cmd, then in the code page cmd reads the batch file in.
Text BatchLineForProcessor(const Text& line, const InsertedTexts& inserted);

// Whether the batch file carries every character of |text| (as CommandText
// gives it) to the command processor: on Windows whether the console's code
// page, in which cmd reads the batch file, holds them all (one it lacks
// reaches cmd as '?'); always on POSIX, whose shell gets the line's own
// bytes.
bool BatchFileCarries(const Text& text);
