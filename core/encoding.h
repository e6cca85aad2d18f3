// What the screen shows of a line of the list file. Pure code; what the
// command interpreter is given is the platform's (platform/command_text.h).
#pragma once

#include "core/text.h"

// A line that is valid UTF-8 as its code page 437 text, one byte a
// character ('?' for a character that code page 437 lacks); any other line
// as it is, byte by byte.
Text ShownText(const Text& line);
