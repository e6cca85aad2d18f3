// How a terminal shows each code page 437 byte outside a UTF-8 locale (in
// one every byte is its glyph in UTF-8, and no table is needed): the bytes
// written for it, and whether they go out in the terminal's line-drawing
// set or in reverse video. In a locale whose codeset is not UTF-8,
// a glyph the locale's codeset has is its own byte; the line characters
// come from the terminal's alternate character set, the blocks are blanks
// in reverse video, a letter the codeset lacks is its base letter and
// anything else '?': one cell per character always. Pure code; the POSIX
// platform finds the codeset's bytes and the terminal's set.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

struct TerminalGlyphs {
  // What is written for each byte; never a control character.
  std::array<std::string, 256> bytes;
  // Bytes written in the line-drawing set, between |enter_line_set| and
  // |exit_line_set|.
  std::bitset<256> in_line_set;
  // Bytes written in reverse video (the blocks, as blanks).
  std::bitset<256> reverse;
  std::string enter_line_set;
  std::string exit_line_set;
  // Written once when the program takes the terminal, where the line set
  // needs it (enacs).
  std::string enable_line_set;
};

// The terminal's alternate character set as its description has it: the
// pairs of acsc (a VT100 line-drawing letter, the terminal's byte for it)
// and the strings that enter, leave and enable it. Empty where it has none.
struct LineSet {
  std::string pairs;
  std::string enter;
  std::string exit;
  std::string enable;
};

// For a locale whose codeset is not UTF-8. |own[b]| is the codeset's one
// byte for the glyph of code page 437 byte |b|, if it has one; bytes that a
// terminal may read as a control (0 to 31, 127 to 159) count as none.
// Where the codeset lacks a glyph: a line character through |line_set| (its
// nearest single-line form for a double line), else its ASCII likeness
// ('-', '|', '+'); with |reverse_blocks| a block as a reverse blank; a
// letter with a mark as its base letter ('a' for 'ä'), a guillemet as '"',
// the no-break space as a blank; else '?'. Plain text gets no |line_set|
// and no reverse.
TerminalGlyphs CodesetGlyphs(
    const std::array<std::optional<unsigned char>, 256>& own,
    const LineSet& line_set, bool reverse_blocks);

// Whether a terminal that shows the bytes as |glyphs| (null: UTF-8) shows
// the upper and the lower half block as halves, not as whole cells.
bool ShowsHalfBlocks(const TerminalGlyphs* glyphs);

// The VT100 line-drawing letter ('q' for a horizontal line, 'l' for the
// upper left corner, 'a' for a shade, ...) that stands for |code_point|,
// double lines as single ones; nothing for another character.
std::optional<char> LineDrawingLetterOf(char32_t code_point);

// The letter without its marks ('a' for 'ä', 'C' for 'Ç'); nothing for a
// character that is no such letter.
std::optional<char> BaseLetterOf(char32_t code_point);
