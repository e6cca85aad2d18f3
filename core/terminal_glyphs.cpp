/*
 * Works out what to write for each code page 437 byte when the terminal's codeset is not UTF-8.
 * CodesetGlyphs turns the byte into its glyph and walks a chain of substitutes in which the first
 * that fits wins, so each entry ends up with exactly one character. PairsOf first turns the acsc
 * pairs into a table indexed by letter, while the two sorted tables supply, through Find, the
 * letter or base letter of a glyph. ShowsHalfBlocks reads the finished table back.
 */
#include "core/terminal_glyphs.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/cp437.h"

namespace {

// Sorted by code point for a binary search.
constexpr std::pair<char32_t, char> kLineDrawingLetters[] = {
    {0x00A3, '}'}, {0x00B0, 'f'}, {0x00B1, 'g'}, {0x00B7, '~'}, {0x03C0, '{'},
    {0x2190, ','}, {0x2191, '-'}, {0x2192, '+'}, {0x2193, '.'}, {0x2219, '~'},
    {0x2264, 'y'}, {0x2265, 'z'}, {0x2500, 'q'}, {0x2502, 'x'}, {0x250C, 'l'},
    {0x2510, 'k'}, {0x2514, 'm'}, {0x2518, 'j'}, {0x251C, 't'}, {0x2524, 'u'},
    {0x252C, 'w'}, {0x2534, 'v'}, {0x253C, 'n'}, {0x2550, 'q'}, {0x2551, 'x'},
    {0x2552, 'l'}, {0x2553, 'l'}, {0x2554, 'l'}, {0x2555, 'k'}, {0x2556, 'k'},
    {0x2557, 'k'}, {0x2558, 'm'}, {0x2559, 'm'}, {0x255A, 'm'}, {0x255B, 'j'},
    {0x255C, 'j'}, {0x255D, 'j'}, {0x255E, 't'}, {0x255F, 't'}, {0x2560, 't'},
    {0x2561, 'u'}, {0x2562, 'u'}, {0x2563, 'u'}, {0x2564, 'w'}, {0x2565, 'w'},
    {0x2566, 'w'}, {0x2567, 'v'}, {0x2568, 'v'}, {0x2569, 'v'}, {0x256A, 'n'},
    {0x256B, 'n'}, {0x256C, 'n'}, {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'},
    {0x2666, '`'},
};

// The letters with marks of code page 437, sorted by code point.
constexpr std::pair<char32_t, char> kBaseLetters[] = {
    {0x00C4, 'A'}, {0x00C5, 'A'}, {0x00C7, 'C'}, {0x00C9, 'E'}, {0x00D1, 'N'},
    {0x00D6, 'O'}, {0x00DC, 'U'}, {0x00E0, 'a'}, {0x00E1, 'a'}, {0x00E2, 'a'},
    {0x00E4, 'a'}, {0x00E5, 'a'}, {0x00E7, 'c'}, {0x00E8, 'e'}, {0x00E9, 'e'},
    {0x00EA, 'e'}, {0x00EB, 'e'}, {0x00EC, 'i'}, {0x00ED, 'i'}, {0x00EE, 'i'},
    {0x00EF, 'i'}, {0x00F1, 'n'}, {0x00F2, 'o'}, {0x00F3, 'o'}, {0x00F4, 'o'},
    {0x00F6, 'o'}, {0x00F9, 'u'}, {0x00FA, 'u'}, {0x00FB, 'u'}, {0x00FC, 'u'},
    {0x00FF, 'y'}, {0x0192, 'f'},
};

// The table must stay sorted, or the binary search misses entries. lower_bound yields the first
// entry not below the wanted one, so an absent code point lands on its successor or on the end:
// 0x2501 lands on 0x2502 and the comparison turns that into nothing.
template <std::size_t N>
std::optional<char> Find(const std::pair<char32_t, char> (&table)[N],
                         char32_t code_point) {
  const auto* end = table + N;
  const auto* found =
      std::lower_bound(table, end, code_point,
                       [](const std::pair<char32_t, char>& entry,
                          char32_t wanted) { return entry.first < wanted; });
  if (found == end || found->first != code_point) return std::nullopt;
  return found->second;
}

// The full block and the half blocks: a reverse blank shows them as one
// solid cell (no terminal set has the halves).
bool IsBlock(char32_t code_point) {
  return code_point == 0x2588 || code_point == 0x2580 || code_point == 0x2584 ||
         code_point == 0x258C || code_point == 0x2590;
}

// A byte that a terminal shows as a character, whatever its mode.
bool IsShownByte(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0;
}

// What the terminal's set has for each line-drawing letter.
std::array<std::optional<unsigned char>, 128> PairsOf(const LineSet& set) {
  std::array<std::optional<unsigned char>, 128> pairs{};
  // Without both strings the set could not be entered and left again, so no letter gets a byte and
  // the lines fall back to their ASCII likeness.
  if (set.enter.empty() || set.exit.empty()) return pairs;
  // Reads two bytes at a time and ignores an odd one at the end: of "qqx" only the pair 'q', 'q'
  // counts. A letter given twice keeps its last usable byte.
  for (std::size_t i = 0; i + 1 < set.pairs.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(set.pairs[i]);
    const auto shown = static_cast<unsigned char>(set.pairs[i + 1]);
    // The bound keeps the index inside the array, since a byte from the description may be 128 or
    // more.
    if (letter < 128 && IsShownByte(shown)) pairs[letter] = shown;
  }
  return pairs;
}

// The ASCII likeness of a line-drawing letter, as terminals without the
// set draw boxes.
std::optional<char> AsciiLikeness(char letter) {
  switch (letter) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'w':
    case 'v':
    case 'n':
      return '+';
    case 'a':
      return '#';
    // Letters such as 'f' (the degree sign) have no likeness; their glyphs go on down the chain in
    // CodesetGlyphs and, having no base letter either, end as '?'.
    default:
      return std::nullopt;
  }
}

}  // namespace

TerminalGlyphs CodesetGlyphs(
    const std::array<std::optional<unsigned char>, 256>& own,
    const LineSet& line_set, bool reverse_blocks) {
  TerminalGlyphs table;
  const auto pairs = PairsOf(line_set);
  bool uses_line_set = false;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = GlyphOf(static_cast<unsigned char>(byte));
    std::string& out = table.bytes[byte];
    const std::optional<char> letter = LineDrawingLetterOf(glyph);
    // Tested first, so a block or line that the codeset has itself needs neither reverse video nor
    // the line set.
    if (own[byte] && IsShownByte(*own[byte])) {
      out.push_back(static_cast<char>(*own[byte]));
    } else if (reverse_blocks && IsBlock(glyph)) {
      out.push_back(' ');
      table.reverse.set(byte);
    } else if (letter && pairs[static_cast<unsigned char>(*letter)]) {
      // U+2550, a double line, has the letter 'q': with a pair for 'q' its byte is written here
      // and marked, without one the next branch writes '-'. The letters in the table are all
      // ASCII, so the index stays below 128.
      out.push_back(
          static_cast<char>(*pairs[static_cast<unsigned char>(*letter)]));
      table.in_line_set.set(byte);
      uses_line_set = true;
    } else if (const std::optional<char> ascii =
                   letter ? AsciiLikeness(*letter) : std::nullopt) {
      out.push_back(*ascii);
    } else if (const std::optional<char> base = BaseLetterOf(glyph)) {
      out.push_back(*base);
    } else if (glyph == 0x00AB || glyph == 0x00BB) {
      out.push_back('"');  // the quotation marks of the program's own lines
    } else {
      out.push_back(glyph == U' ' || glyph == 0x00A0 ? ' ' : '?');
    }
  }
  // The strings stay empty when no byte needs the set, so a codeset with its own line characters
  // causes no switching.
  if (uses_line_set) {
    table.enter_line_set = line_set.enter;
    table.exit_line_set = line_set.exit;
    table.enable_line_set = line_set.enable;
  }
  return table;
}

bool ShowsHalfBlocks(const TerminalGlyphs* glyphs) {
  if (glyphs == nullptr) return true;
  // A codeset with the half blocks (IBM850 has them) writes their own bytes.
  constexpr unsigned char kUpperHalf = 0xDF;
  constexpr unsigned char kLowerHalf = 0xDC;
  for (const unsigned char half : {kUpperHalf, kLowerHalf}) {
    // The half blocks have neither a line-drawing letter nor a base letter, so without a byte of
    // their own they end as a reverse blank or as '?'. These two tests cover both cases.
    if (glyphs->reverse[half] || glyphs->bytes[half] == "?") return false;
  }
  return true;
}

std::optional<char> LineDrawingLetterOf(char32_t code_point) {
  return Find(kLineDrawingLetters, code_point);
}

std::optional<char> BaseLetterOf(char32_t code_point) {
  return Find(kBaseLetters, code_point);
}
