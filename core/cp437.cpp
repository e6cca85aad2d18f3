#include "core/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "core/utf8.h"

namespace {

// The glyphs of the code page, including those of the control bytes.
constexpr std::array<char32_t, 256> kGlyphs = [] {
  std::array<char32_t, 256> glyphs{};
  constexpr char32_t kLow[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  // clang-format off
  constexpr char32_t kHigh[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  // clang-format on
  for (std::size_t i = 0; i < 32; ++i) glyphs[i] = kLow[i];
  for (std::size_t i = 32; i < 127; ++i) glyphs[i] = static_cast<char32_t>(i);
  glyphs[127] = 0x2302;
  for (std::size_t i = 0; i < 128; ++i) glyphs[128 + i] = kHigh[i];
  return glyphs;
}();

using ReverseEntry = std::pair<char32_t, unsigned char>;

// Characters that look like one of the code page's and are typed for it.
constexpr std::array<ReverseEntry, 3> kLookalikes = {{
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for Greek capital omega
}};

// Code point to byte for every glyph outside ASCII, sorted for a binary
// search. The glyphs of the control bytes come back as those bytes; byte 0
// shares its blank with 32 and has no entry.
constexpr auto kReverse = [] {
  std::array<ReverseEntry, 31 + 1 + 128 + kLookalikes.size()> table{};
  std::size_t n = 0;
  for (int byte = 1; byte < 32; ++byte) {
    table[n++] = {kGlyphs[byte], static_cast<unsigned char>(byte)};
  }
  table[n++] = {kGlyphs[127], 127};
  for (int byte = 128; byte < 256; ++byte) {
    table[n++] = {kGlyphs[byte], static_cast<unsigned char>(byte)};
  }
  for (const ReverseEntry& entry : kLookalikes) table[n++] = entry;
  std::sort(table.begin(), table.end());
  return table;
}();

}  // namespace

char32_t GlyphOf(unsigned char byte) { return kGlyphs[byte]; }

std::optional<unsigned char> Cp437ByteOf(char32_t code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  const auto found =
      std::lower_bound(kReverse.begin(), kReverse.end(), code_point,
                       [](const ReverseEntry& entry, char32_t key) {
                         return entry.first < key;
                       });
  if (found == kReverse.end() || found->first != code_point) {
    return std::nullopt;
  }
  return found->second;
}

Text Cp437(std::string_view utf8) {
  Text text;
  text.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const Utf8Character character = DecodeUtf8Character(utf8.substr(pos));
    if (character.kind == Utf8Kind::kCharacter) {
      const std::optional<unsigned char> byte =
          Cp437ByteOf(character.code_point);
      text.push_back(static_cast<char>(byte.value_or('?')));
      pos += character.length;
    } else {
      // Each byte of a broken character stands for one character unknown.
      text.push_back('?');
      ++pos;
    }
  }
  return text;
}

Text Quoted(std::string_view text) {
  return Cp437("»") + Text(text) + Cp437("«");
}
