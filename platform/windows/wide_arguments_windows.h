// The arguments in the wide command line of a Windows program, split as the
// C runtime splits its argv: the program gets the characters that were
// typed, where argv would have the ANSI code page's (with a look-alike or
// '?' for the rest). No Windows header, so both builds test it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments of |command_line| (as GetCommandLineW gives it) behind the
// program's name. Blanks and tabs outside double quotes part them; a pair
// of quotes groups and is dropped; 2n backslashes in front of a quote are n
// backslashes and the quote groups, 2n+1 are n and a literal quote; other
// backslashes are themselves; inside quotes "" is a literal quote. The
// program's name ends at the first blank or tab outside quotes, with no
// backslash rule.
std::vector<std::wstring> ArgumentsOfCommandLine(
    std::wstring_view command_line);
