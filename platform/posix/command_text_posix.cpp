// The shell and the file system speak the bytes of the list file itself, so
// a file name with umlauts reaches them as the file system spells it.
#include "platform/command_text.h"

Text CommandText(const Text& line) { return line; }
