// cmd.exe reads the batch file in the console's code page 437, so the batch
// file receives the same reading of a line as the screen; and it parses the
// batch line itself, so what the program put in is escaped for it.
#include "core/cmd_escaping.h"
#include "core/encoding.h"
#include "platform/command_text.h"

Text CommandText(const Text& line) { return ShownText(line); }

Text BatchLineForProcessor(const Text& line, const InsertedTexts& inserted) {
  return BatchLineForCmd(line, inserted);
}
