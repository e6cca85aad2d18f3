// The two readings of a line of the list file: what the screen shows and
// what the command interpreter is given.
#pragma once

#include "system/text.h"

// A line that is valid UTF-8 as its code page 437 text, one byte a
// character ('?' for a character that code page 437 lacks); any other line
// as it is, byte by byte.
Text ShownText(const Text& line);

// The bytes that the batch file receives for |line|. One implementation per
// platform: each hands the interpreter the encoding it reads.
Text CommandText(const Text& line);
