// cmd.exe reads the batch file in the console's code page 437, so the batch
// file receives the same reading of a line as the screen.
#include "platform/command_text.h"

#include "core/encoding.h"

Text CommandText(const Text& line) { return ShownText(line); }
