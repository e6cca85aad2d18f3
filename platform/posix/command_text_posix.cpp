// The shell and the file system speak the bytes of the list file itself, so
// a file name with umlauts reaches them as the file system spells them. The
// command processor finds the inserted texts by their exact text.
#include "platform/command_text.h"

Text CommandText(const Text& line) { return line; }

Text BatchLineForProcessor(const Text& line, const InsertedTexts&) {
  return line;
}

bool BatchFileCarries(const Text&) { return true; }
