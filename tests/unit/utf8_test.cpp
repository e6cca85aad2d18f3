// UTF-8 both ways: what the one decoder says of the bytes at the start of a
// string (the list reader, the program's literals and the key decoder read
// characters through it), and the encoder of the glyphs.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the decoder table. The bytes are a std::string because the NUL row needs a length of
// one, which a plain literal would lose. In the rows that are not kCharacter the expected code
// point is 0, so only the kind tells them from a real NUL.
struct DecodeCase {
  const char* name;
  std::string bytes;
  Utf8Kind kind;
  // How many bytes the result covers, which can be fewer than were given: "a\xC3" gives 1, since
  // the second byte belongs to the next character.
  std::size_t length;
  char32_t code_point;
};

TEST(DecodeUtf8Character, KindAndLength) {
  const DecodeCase kCases[] = {
      {"ASCII", "a\xC3", Utf8Kind::kCharacter, 1, U'a'},
      {"NUL", std::string(1, '\0'), Utf8Kind::kCharacter, 1, 0},
      {"two bytes", "\xC3\xA4x", Utf8Kind::kCharacter, 2, U'ä'},
      {"three bytes", "\xE2\x96\x88", Utf8Kind::kCharacter, 3, U'█'},
      {"four bytes", "\xF0\x9F\x98\x80", Utf8Kind::kCharacter, 4, 0x1F600},
      {"last code point", "\xF4\x8F\xBF\xBF", Utf8Kind::kCharacter, 4,
       0x10FFFF},
      {"cut after the lead", "\xE2", Utf8Kind::kCut, 1, 0},
      {"cut after two of four", "\xF0\x9F", Utf8Kind::kCut, 2, 0},
      {"lone continuation byte", "\xBC", Utf8Kind::kMalformed, 1, 0},
      {"C0 lead", "\xC0\xAF", Utf8Kind::kMalformed, 1, 0},
      {"F5 lead", "\xF5\x80\x80\x80", Utf8Kind::kMalformed, 1, 0},
      {"FF", "\xFF", Utf8Kind::kMalformed, 1, 0},
      // Up to the byte that breaks the character, which may begin another.
      {"broken after the lead",
       "\xC3"
       "A",
       Utf8Kind::kMalformed, 1, 0},
      {"broken after two of three",
       "\xE2\x96"
       ".",
       Utf8Kind::kMalformed, 2, 0},
      // In their whole length.
      {"overlong three bytes", "\xE0\x80\xAF", Utf8Kind::kMalformed, 3, 0},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", Utf8Kind::kMalformed, 4, 0},
      {"surrogate", "\xED\xA0\x80", Utf8Kind::kMalformed, 3, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", Utf8Kind::kMalformed, 4, 0},
  };
  for (const DecodeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Utf8Character character = DecodeUtf8Character(c.bytes);
    EXPECT_EQ(character.kind, c.kind);
    EXPECT_EQ(character.length, c.length);
    EXPECT_EQ(character.code_point, c.code_point);
  }
}

TEST(DecodeUtf8Character, EveryCodePointComesBackFromItsEncoding) {
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    // AppendUtf8 writes U+FFFD for a surrogate, so these code points could not come back as
    // themselves.
    if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(bytes, code_point);
    const Utf8Character character = DecodeUtf8Character(bytes);
    // ASSERT ends the test at the first mismatch; with EXPECT a broken decoder could report more
    // than a million failures.
    ASSERT_EQ(character.kind, Utf8Kind::kCharacter)
        << static_cast<unsigned>(code_point);
    ASSERT_EQ(character.length, bytes.size())
        << static_cast<unsigned>(code_point);
    ASSERT_EQ(character.code_point, code_point);
  }
}

// The expected bytes end at a NUL, so U+0000 cannot be a row here; the round trip above covers it.
struct Utf8Case {
  char32_t code_point;
  const char* utf8;
};

class AppendUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(AppendUtf8Test, EncodesEachLength) {
  // The text already there must survive: an encoder that replaced the string instead of adding to
  // it would lose the "x".
  std::string out = "x";
  AppendUtf8(out, GetParam().code_point);
  EXPECT_EQ(out, std::string("x") + GetParam().utf8);
}

// One row for each length from one to four bytes, then two values that have no encoding, a
// surrogate and the first number past U+10FFFF; both come out as U+FFFD, EF BF BD. For two bytes,
// E4h splits into 00011 and 100100, which gives C3 A4.
INSTANTIATE_TEST_SUITE_P(Lengths, AppendUtf8Test,
                         testing::Values(Utf8Case{U'A', "A"},
                                         Utf8Case{0xE4, "\xC3\xA4"},
                                         Utf8Case{0x2588, "\xE2\x96\x88"},
                                         Utf8Case{0x1F600, "\xF0\x9F\x98\x80"},
                                         Utf8Case{0xD800, "\xEF\xBF\xBD"},
                                         Utf8Case{0x110000, "\xEF\xBF\xBD"}));

}  // namespace
