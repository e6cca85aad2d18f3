// The batch line as cmd must read it: cmd parses a batch line itself, so a
// directory name that holds '&', '|', '<', '>', '(', ')', '^' or '%' would
// otherwise end the command, start another one or expand a variable. Pure
// code without <windows.h>.
#pragma once

#include <string_view>

#include "core/command_line.h"
#include "core/text.h"

// Whether |text| holds a character that cmd reads as more than itself.
bool NeedsEscapingForCmd(std::string_view text);

// |line| (the batch line without its line end) with every occurrence of
// the inserted directory, and TEMP in the trailing redirections, written so
// that cmd reads exactly their text: '%' doubled everywhere, and outside
// double quotes a '^' in front of & | < > ( ) ^. Everything else of the
// line stays as the entry's author wrote it.
Text EscapeInsertedTextsForCmd(std::string_view line,
                               const InsertedTexts& inserted);
