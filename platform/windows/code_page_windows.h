// The code page in which cmd reads the batch file: the console's, 850 on a
// German Windows, 437 on an American one. The program's texts stay code page
// 437; a text for cmd is converted to that code page when it is written.
#pragma once

#include <optional>
#include <string_view>

#include "core/text.h"

// The console's code page, else (without a console) the system's OEM code
// page.
unsigned CommandCodePage();

struct CodePageText {
  Text bytes;
  // Whether every character of the text is in the code page: false when one
  // became '?'.
  bool whole = true;
};

// The code page 437 |text| in |code_page|: the bytes below 80h as they are,
// every other character as the code page has it (each one it lacks as '?',
// never a look-alike). Code page 437 itself, and a text of those bytes
// alone, stay exactly as they are. A code page the system does not know
// gets the text as it is, whole only when it is of those bytes alone.
CodePageText InCodePage(const Text& text, unsigned code_page);

// The code page 437 text of |wide| when cmd can be given it as it is: when
// code page 437 and the console's code page both hold each of its
// characters. Nothing otherwise: a folder's name must then go by its short
// form, or its '?' would name another file.
std::optional<Text> SpelledForCommand(std::wstring_view wide);
