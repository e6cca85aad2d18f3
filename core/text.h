// Texts of the program: byte strings in code page 437 of at most 32,767 bytes.
#pragma once

#include <cstddef>
#include <source_location>
#include <string>
#include <string_view>

using Text = std::string;

// Where the program's own code called an operation that can fail.
using CallSite = std::source_location;

inline constexpr std::size_t kMaxTextLength = 32767;

// Appends |piece| to |text|. A result longer than kMaxTextLength ends the
// program with failure 5, reported at |at|.
void AppendText(Text& text, std::string_view piece,
                CallSite at = CallSite::current());
