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

// |c| with an ASCII capital made small, any other byte as it is: the letter
// case of names the program compares, without the locale's tables.
inline constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// |text| with each byte as AsciiLower makes it.
inline Text AsciiLowered(std::string_view text) {
  Text lowered(text);
  for (char& c : lowered) c = AsciiLower(c);
  return lowered;
}

// Appends |piece| to |text|. A result longer than kMaxTextLength ends the
// program with failure 5, reported at |at|.
void AppendText(Text& text, std::string_view piece,
                CallSite at = CallSite::current());
