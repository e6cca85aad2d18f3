#include "core/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "core/cp437.h"

namespace {

using OwnBytes = std::array<std::optional<unsigned char>, 256>;

// A codeset that has ASCII only: the C locale.
OwnBytes Ascii() {
  OwnBytes own{};
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    own[byte] = static_cast<unsigned char>(byte);
  }
  return own;
}

// xterm's line set: G0 switched to the DEC set and back.
const LineSet kXtermLines = {
    "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B",
    ""};

// Whether the half blocks show as halves: in UTF-8 and in a codeset that
// has them (IBM850), not where they become reverse blanks or '?'.
TEST(TerminalGlyphsTest, HalfBlocksShowWhereTheCodesetHasThem) {
  EXPECT_TRUE(ShowsHalfBlocks(nullptr));
  const TerminalGlyphs ascii = CodesetGlyphs(Ascii(), kXtermLines, true);
  EXPECT_FALSE(ShowsHalfBlocks(&ascii));
  const TerminalGlyphs plain = CodesetGlyphs(Ascii(), LineSet{}, false);
  EXPECT_FALSE(ShowsHalfBlocks(&plain));
  OwnBytes ibm850 = Ascii();
  for (const unsigned char block : {0xDB, 0xDC, 0xDF}) ibm850[block] = block;
  const TerminalGlyphs with_halves = CodesetGlyphs(ibm850, kXtermLines, true);
  EXPECT_TRUE(ShowsHalfBlocks(&with_halves));
}

// In the C locale every cell is one ASCII byte: lines from the terminal's
// set (double lines as single ones), blocks as reverse blanks, letters
// without their marks, '?' for the rest.
TEST(TerminalGlyphsTest, AsciiCodesetWithTheLineSet) {
  const TerminalGlyphs glyphs = CodesetGlyphs(Ascii(), kXtermLines, true);
  const struct {
    unsigned char byte;
    const char* shown;
    bool in_line_set;
    bool reverse;
  } kCases[] = {
      {'A', "A", false, false},  {' ', " ", false, false},
      {0x00, " ", false, false}, {0x84, "a", false, false},  // ä
      {0x94, "o", false, false}, {0x81, "u", false, false},  // ö ü
      {0x8E, "A", false, false}, {0x9A, "U", false, false},  // Ä Ü
      {0x80, "C", false, false}, {0xA4, "n", false, false},  // Ç ñ
      {0xE1, "?", false, false}, {0x01, "?", false, false},  // ß ☺
      {0x1B, "?", false, false}, {0xFF, " ", false, false},  // ← nbsp
      {0xC4, "q", true, false},  {0xB3, "x", true, false},   // ─ │
      {0xDA, "l", true, false},  {0xD9, "j", true, false},   // ┌ ┘
      {0xC1, "v", true, false},  {0xC5, "n", true, false},   // ┴ ┼
      {0xCD, "q", true, false},  {0xC9, "l", true, false},   // ═ ╔
      {0xB1, "a", true, false},  {0xF8, "f", true, false},   // ▒ °
      {0xDB, " ", false, true},  {0xDF, " ", false, true},   // █ ▀
      {0xDC, " ", false, true},  {0xDD, " ", false, true},   // ▄ ▌
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(glyphs.bytes[c.byte], c.shown);
    EXPECT_EQ(glyphs.in_line_set[c.byte], c.in_line_set);
    EXPECT_EQ(glyphs.reverse[c.byte], c.reverse);
  }
  EXPECT_EQ(glyphs.enter_line_set, "\x1b(0");
  EXPECT_EQ(glyphs.exit_line_set, "\x1b(B");
  // One cell each, never a control byte.
  for (int byte = 0; byte < 256; ++byte) {
    ASSERT_EQ(glyphs.bytes[byte].size(), 1u) << byte;
    const auto shown = static_cast<unsigned char>(glyphs.bytes[byte][0]);
    EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << byte;
  }
}

// A terminal without a line set (or with only part of one) draws boxes
// with ASCII; plain text gets no reverse video either.
TEST(TerminalGlyphsTest, WithoutTheLineSetAndInPlainText) {
  const LineSet partial = {"qqxx", "\x1b(0", "\x1b(B", ""};
  const LineSet no_exit = {"qqxxll", "\x1b(0", "", ""};
  const TerminalGlyphs none = CodesetGlyphs(Ascii(), LineSet{}, false);
  const TerminalGlyphs some = CodesetGlyphs(Ascii(), partial, true);
  const TerminalGlyphs unusable = CodesetGlyphs(Ascii(), no_exit, true);
  EXPECT_EQ(none.bytes[0xC4], "-");
  EXPECT_EQ(none.bytes[0xB3], "|");
  EXPECT_EQ(none.bytes[0xDA], "+");
  EXPECT_EQ(none.bytes[0xB0], "#");
  EXPECT_EQ(none.bytes[0xDB], "?");
  // The German quotation marks of the program's own lines.
  EXPECT_EQ(none.bytes[0xAE], "\"");
  EXPECT_EQ(none.bytes[0xAF], "\"");
  EXPECT_TRUE(none.in_line_set.none());
  EXPECT_TRUE(none.reverse.none());
  EXPECT_TRUE(none.enter_line_set.empty());
  EXPECT_TRUE(some.in_line_set[0xC4]);
  EXPECT_EQ(some.bytes[0xDA], "+");
  EXPECT_FALSE(some.in_line_set[0xDA]);
  EXPECT_TRUE(unusable.in_line_set.none());
  EXPECT_EQ(unusable.bytes[0xDA], "+");
}

// A codeset's own bytes win; one that a terminal may read as a control
// does not count.
TEST(TerminalGlyphsTest, OwnBytesOfTheCodeset) {
  OwnBytes latin1 = Ascii();
  latin1[0x84] = 0xE4;  // ä
  latin1[0xE1] = 0xDF;  // ß
  latin1[0xDB] = 0xDB;  // a codeset that has the block
  latin1[0x94] = 0x94;  // in the range of the 8-bit controls
  const LineSet screen = {"qqxx", "\x0e", "\x0f", "\x1b(B\x1b)0"};
  const TerminalGlyphs glyphs = CodesetGlyphs(latin1, screen, true);
  EXPECT_EQ(glyphs.bytes[0x84], "\xE4");
  EXPECT_EQ(glyphs.bytes[0xE1], "\xDF");
  EXPECT_EQ(glyphs.bytes[0xDB], "\xDB");
  EXPECT_FALSE(glyphs.reverse[0xDB]);
  EXPECT_EQ(glyphs.bytes[0x94], "o");
  EXPECT_EQ(glyphs.enable_line_set, "\x1b(B\x1b)0");
  EXPECT_EQ(glyphs.enter_line_set, "\x0e");
}

TEST(TerminalGlyphsTest, LettersAndLinesOfTheirOwn) {
  EXPECT_EQ(BaseLetterOf(U'ä'), 'a');
  EXPECT_EQ(BaseLetterOf(U'É'), 'E');
  EXPECT_EQ(BaseLetterOf(U'ß'), std::nullopt);
  EXPECT_EQ(BaseLetterOf(U'a'), std::nullopt);
  EXPECT_EQ(LineDrawingLetterOf(U'┐'), 'k');
  EXPECT_EQ(LineDrawingLetterOf(U'╬'), 'n');
  EXPECT_EQ(LineDrawingLetterOf(U'█'), std::nullopt);
  // Every line character of the code page has its letter.
  for (int byte = 0xB3; byte <= 0xDA; ++byte) {
    EXPECT_TRUE(LineDrawingLetterOf(GlyphOf(static_cast<unsigned char>(byte))))
        << byte;
  }
}

}  // namespace
