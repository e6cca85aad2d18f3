#include "core/encoding.h"

#include <cstddef>
#include <optional>
#include <string>

#include "core/cp437.h"

namespace {

// The code point of the UTF-8 character at |pos| of |line|, advancing |pos|
// past it; nothing when the bytes there are no well-formed character
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> NextCharacter(const Text& line, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(line[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code_point = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (line.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(line[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return code_point;
}

}  // namespace

Text ShownText(const Text& line) {
  Text shown;
  shown.reserve(line.size());
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::optional<char32_t> character = NextCharacter(line, pos);
    // Not UTF-8: a code page 437 line, shown as it always was.
    if (!character) return line;
    shown.push_back(static_cast<char>(Cp437ByteOf(*character).value_or('?')));
  }
  return shown;
}
