// What the command interpreter is given of a line of the list file. One
// implementation per platform: each hands its interpreter the encoding it
// reads.
#pragma once

#include "core/text.h"

// The bytes that the batch file receives for |line|.
Text CommandText(const Text& line);
