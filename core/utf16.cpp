/*
 * Pairs bytes into 16-bit units in Feed, and surrogates into code points in TakeUnit. The odd byte
 * and the high surrogate are kept between calls, so a piece may end in the middle of a character.
 * Finish comes after the last piece and clears both.
 */
#include "core/utf16.h"

#include "core/utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void Utf16Decoder::Feed(std::string_view bytes, std::string& out) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (odd_byte_ < 0) {
      odd_byte_ = byte;
      continue;
    }
    const auto first = static_cast<unsigned>(odd_byte_);
    odd_byte_ = -1;
    TakeUnit(static_cast<char16_t>(big_endian_ ? (first << 8) | byte
                                               : (byte << 8) | first),
             out);
  }
}

void Utf16Decoder::TakeUnit(char16_t unit, std::string& out) {
  if (high_surrogate_ != 0) {
    const char16_t high = high_surrogate_;
    high_surrogate_ = 0;
    if (IsLowSurrogate(unit)) {
      // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((char32_t{high} - 0xD800) << 10) +
                          (char32_t{unit} - 0xDC00));
      return;
    }
    // Only the lone high surrogate is replaced; the current unit is still handled below and may
    // begin a new pair.
    AppendUtf8(out, kReplacement);
  }
  if (IsHighSurrogate(unit)) {
    high_surrogate_ = unit;
  } else if (IsLowSurrogate(unit)) {
    AppendUtf8(out, kReplacement);
  } else {
    AppendUtf8(out, unit);
  }
}

void Utf16Decoder::Finish(std::string& out) {
  if (high_surrogate_ != 0) AppendUtf8(out, kReplacement);
  high_surrogate_ = 0;
  odd_byte_ = -1;
}
