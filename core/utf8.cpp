/*
 * Decodes one character from the front of a byte string and encodes one code point. The decoder
 * takes length, first bits and smallest allowed value from the lead byte, adds six bits per
 * continuation byte, and checks the value only once it is complete. Both directions share the same
 * limits on surrogates and the last code point.
 */
#include "core/utf8.h"

namespace {

constexpr char32_t kReplacement = U'\uFFFD';
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t code_point) {
  return code_point >= 0xD800 && code_point <= 0xDFFF;
}

Utf8Character Malformed(std::size_t length) {
  return {Utf8Kind::kMalformed, length, 0};
}

}  // namespace

Utf8Character DecodeUtf8Character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Kind::kCharacter, 1, lead};
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms, F5 and above only values past
  // U+10FFFF: no character begins with them.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    // The minimum exposes overlong forms: E0 80 80 decodes to 0, below 0x800, and is rejected
    // after the loop.
    length = 3, code_point = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07, minimum = 0x10000;
  } else {
    return Malformed(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Utf8Kind::kCut, i, 0};
    const auto next = static_cast<unsigned char>(bytes[i]);
    // The length leaves out the offending byte: E2 41 is malformed with length 1, so a caller that
    // skips it can read 41 as 'A'.
    if ((next & 0xC0) != 0x80) return Malformed(i);
    code_point = (code_point << 6) | (next & 0x3F);
  }
  if (code_point < minimum || code_point > kLastCodePoint ||
      IsSurrogate(code_point)) {
    return Malformed(length);
  }
  return {Utf8Kind::kCharacter, length, code_point};
}

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point > kLastCodePoint || IsSurrogate(code_point)) {
    code_point = kReplacement;
  }
  const auto put = [&out](char32_t bits) {
    out.push_back(static_cast<char>(bits));
  };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}
