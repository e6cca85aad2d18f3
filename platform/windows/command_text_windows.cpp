// cmd.exe reads the batch file in the console's code page, so a line of the
// list becomes the same code page 437 text as on the screen, and the batch
// line is written in the console's code page; and cmd parses the batch line
// itself, so what the program put in is escaped for it first.
#include "core/cmd_escaping.h"
#include "core/encoding.h"
#include "platform/command_text.h"
#include "platform/windows/code_page_windows.h"

Text CommandText(const Text& line) { return ShownText(line); }

Text BatchLineForProcessor(const Text& line, const InsertedTexts& inserted) {
  return InCodePage(BatchLineForCmd(line, inserted), CommandCodePage()).bytes;
}

bool BatchFileCarries(const Text& text) {
  return InCodePage(text, CommandCodePage()).whole;
}
