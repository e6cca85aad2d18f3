// The batch line and the command line as cmd must read them. cmd parses a
// batch line itself, in two steps: first the percent signs (%NAME%, the
// arguments %1 and %~dp0, %% for one %), then quotes, carets and operators
// on what is left. So a directory name or a TEMP that holds a blank, '&',
// '|', '<', '>', '(', ')', '^' or '%' would otherwise end the command, start
// another one, split a redirection or expand a variable. Where cmd stands
// in the line comes from cmd's one reader (cmd_reader.h), which the check
// of the list reads entries with too. Pure code without <windows.h>.
#pragma once

#include <string_view>

#include "core/cmd_reader.h"
#include "core/command_line.h"
#include "core/text.h"

// |line| (the batch line without its line end) as cmd must read it: as it
// is when neither text that the program put in needs anything (the batch
// file then holds "@", the entry and the redirections, byte for byte), else
// EscapeInsertedTextsForCmd.
Text BatchLineForCmd(std::string_view line, const InsertedTexts& inserted);

// |line| with every occurrence of the inserted directory, and TEMP in the
// trailing redirections, written so that cmd reads exactly their text:
//  - '%' doubled everywhere, and outside double quotes a '^' in front of
//    & | < > ( ) ^ of the directory;
//  - the redirection targets in double quotes when TEMP needs them (not
//    when the entry left a quote open, which takes the redirections in);
//  - a '%' of the entry whose closing '%' would be the first of an
//    inserted text doubled, so that it stays one percent sign instead of
//    opening the inserted text to cmd.
// Quotes that cmd's first step takes away with a %NAME% do not count.
// Everything else of the line stays as the entry's author wrote it.
Text EscapeInsertedTextsForCmd(std::string_view line,
                               const InsertedTexts& inserted);

// Whether cmd leaves the path |path| as it is in its command line ("cmd /c"
// and the quoted path, with delayed expansion off): it replaces %NAME% there
// even inside quotes, and only a pair of percent signs can form one.
bool CmdLineKeepsPath(std::wstring_view path);
