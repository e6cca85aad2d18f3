/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, for single
 * characters and for strings. GlyphOf gives the character that a byte shows, and Cp437ByteOf gives
 * the byte of a code point, if there is one. A control byte has two code points that lead to it:
 * byte 7 shows a bullet, and both the bullet and code point 7 map back to 7.
 */
#include "core/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/console_text.h"

namespace {

struct GlyphCase {
  int byte;
  char32_t glyph;
};

class GlyphTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTest, ByteShowsItsGlyph) {
  EXPECT_EQ(GlyphOf(static_cast<unsigned char>(GetParam().byte)),
            GetParam().glyph);
}

INSTANTIATE_TEST_SUITE_P(
    SpotChecks, GlyphTest,
    testing::Values(GlyphCase{0x00, U' '}, GlyphCase{0x01, U'\u263A'},
                    GlyphCase{0x02, U'\u263B'}, GlyphCase{0x07, U'\u2022'},
                    GlyphCase{0x0A, U'\u25D9'}, GlyphCase{0x1B, U'\u2190'},
                    GlyphCase{0x1F, U'\u25BC'}, GlyphCase{0x20, U' '},
                    GlyphCase{0x41, U'A'}, GlyphCase{0x7E, U'~'},
                    GlyphCase{0x7F, U'\u2302'}, GlyphCase{0x84, U'ä'},
                    GlyphCase{0x8E, U'Ä'}, GlyphCase{0x94, U'ö'},
                    GlyphCase{0x99, U'Ö'}, GlyphCase{0x81, U'ü'},
                    GlyphCase{0x9A, U'Ü'}, GlyphCase{0xE1, U'ß'},
                    GlyphCase{0xB0, U'░'}, GlyphCase{0xC4, U'─'},
                    GlyphCase{0xC9, U'╔'}, GlyphCase{0xDB, U'█'},
                    GlyphCase{0xDC, U'▄'}, GlyphCase{0xDF, U'▀'},
                    GlyphCase{0xFE, U'■'}, GlyphCase{0xFF, U'\u00A0'}));

// Byte 0 is left out of the loop because it shows as a blank, and a blank leads back to 0x20.
TEST(Cp437, EveryByteComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(Cp437ByteOf(GlyphOf(static_cast<unsigned char>(byte))), byte)
        << byte;
  }
  EXPECT_EQ(Cp437ByteOf(GlyphOf(0)), ' ');
}

TEST(Cp437, TextRoundTripsThroughUtf8) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  EXPECT_EQ(Cp437(Utf8FromCp437(all)), all);
}

TEST(Cp437, Utf8OfCellContentHasNoControlBytes) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  for (const char c : Utf8FromCp437(all)) {
    // Multibyte UTF-8 sequences use bytes from 0x80 up, so a hit here means that a control byte
    // passed through unmapped.
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE(byte < 32 || byte == 127) << static_cast<int>(byte);
  }
}

TEST(Cp437, ControlCodePointsMapToThemselves) {
  EXPECT_EQ(Cp437ByteOf(0), 0);
  EXPECT_EQ(Cp437ByteOf(7), 7);
  EXPECT_EQ(Cp437ByteOf(27), 27);
  EXPECT_EQ(Cp437ByteOf(31), 31);
  EXPECT_EQ(Cp437ByteOf(127), 127);
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  EXPECT_EQ(Cp437ByteOf(U'€'), std::nullopt);
  EXPECT_EQ(Cp437ByteOf(0x1F600), std::nullopt);
  EXPECT_EQ(Cp437ByteOf(0x110000), std::nullopt);
}

TEST(Cp437, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ(Cp437("Präsentation"), std::string("Pr") + '\x84' + "sentation");
  EXPECT_EQ(Cp437("█▄ "), std::string("\xDB\xDC "));
  EXPECT_EQ(Cp437(""), "");
  // The euro sign takes three bytes in UTF-8 but gives one question mark.
  EXPECT_EQ(Cp437("a€b"), "a?b");
}

// Bad sequences give one question mark per byte, so the surrogate gives three.
TEST(Cp437, MalformedUtf8BecomesQuestionMarks) {
  // clang-format off
  EXPECT_EQ(Cp437("\xC3"), "?");           // cut short
  // The literal is split because the A would otherwise count as a further hex digit.
  EXPECT_EQ(Cp437("\xC3" "A"), "?A");      // continuation missing
  EXPECT_EQ(Cp437("\xC0\xAE"), "??");      // overlong full stop
  // clang-format on
  EXPECT_EQ(Cp437("\xED\xA0\x80"), "???");  // surrogate
  EXPECT_EQ(Cp437("\xFF"), "?");
}

}  // namespace
