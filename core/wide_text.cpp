/*
 * Converts one character at a time between code page 437 bytes and wide characters, passing ASCII
 * through unchanged in both directions. Cp437ShownFromWide reuses the strict Cp437FromWide on
 * single characters, so one failure costs a '?' and not the whole text.
 */
#include "core/wide_text.h"

#include "core/cp437.h"

std::wstring WideFromCp437(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    wide.push_back(static_cast<wchar_t>(byte < 0x80 ? byte : GlyphOf(byte)));
  }
  return wide;
}

std::optional<Text> Cp437FromWide(std::wstring_view wide) {
  Text text;
  text.reserve(wide.size());
  for (const wchar_t c : wide) {
    const auto code_point = static_cast<char32_t>(c);
    if (code_point < 0x80) {
      text.push_back(static_cast<char>(code_point));
      continue;
    }
    const std::optional<unsigned char> byte = Cp437ByteOf(code_point);
    // A match below 0x80 is refused as well, because WideFromCp437 would turn that byte into an
    // ASCII or control character instead of this one.
    if (!byte || *byte < 0x80) return std::nullopt;
    text.push_back(static_cast<char>(*byte));
  }
  return text;
}

Text Cp437ShownFromWide(std::wstring_view wide) {
  Text text;
  text.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const std::optional<Text> one = Cp437FromWide(wide.substr(i, 1));
    text += one ? *one : Text("?");
    // A character beyond the 16 bits of a Windows wchar_t is two of them.
    const auto unit = static_cast<char32_t>(wide[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) ++i;
  }
  return text;
}
