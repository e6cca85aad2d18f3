/*
 * Converts a line for display all or nothing: the first sequence that is not UTF-8 discards what
 * was converted so far and returns the line unchanged.
 */
#include "core/encoding.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/cp437.h"
#include "core/utf8.h"

Text ShownText(const Text& line) {
  Text shown;
  shown.reserve(line.size());
  const std::string_view bytes = line;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const Utf8Character character = DecodeUtf8Character(bytes.substr(pos));
    // Not UTF-8: a code page 437 line, shown as it always was.
    if (character.kind != Utf8Kind::kCharacter) return line;
    // The two bytes C3 A4 become the one byte 84.
    const std::optional<unsigned char> byte = Cp437ByteOf(character.code_point);
    shown.push_back(static_cast<char>(byte.value_or('?')));
    pos += character.length;
  }
  return shown;
}
