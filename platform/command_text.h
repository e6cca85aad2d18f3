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
// on POSIX, whose processor knows the inserted texts; with them escaped for
// cmd on Windows.
Text BatchLineForProcessor(const Text& line, const InsertedTexts& inserted);
