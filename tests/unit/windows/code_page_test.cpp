// The batch line in the code page cmd reads it in: what code page 437 and
// the console's code page share keeps its bytes, the rest is converted, and
// what the console's lacks becomes '?', never a look-alike.
#include <gtest/gtest.h>

#include "core/cp437.h"
#include "platform/windows/code_page_windows.h"

namespace {

TEST(InCodePage, ConvertsWhatTheCodePagesSpellApart) {
  const struct {
    unsigned code_page;
    const char* text;   // UTF-8, becomes code page 437
    const char* bytes;  // in the code page
    bool whole;
  } kCases[] = {
      // Code page 437 itself: every byte as it is.
      {437, "@type C:\\Vortrag π\\Preis ¢.txt ▒╔",
       "@type C:\\Vortrag \xE3\\Preis \x9B.txt \xB1\xC9", true},
      // German Windows: umlauts and ß agree, ¢ and ¥ move, π and √ it lacks.
      {850, "Grüße Ärger Öl Übel äöü",
       "Gr\x81\xE1"
       "e \x8Erger \x99l \x9A"
       "bel \x84\x94\x81",
       true},
      {850, "Preis ¢ ¥ £", "Preis \xBD \xBE \x9C", true},
      {850, "Vortrag π ▒ √", "Vortrag ? \xB1 ?", false},
      // Central Europe: umlauts and ß agree too; ¢ and £ it lacks.
      {852, "Grüße ÄÖÜ",
       "Gr\x81\xE1"
       "e \x8E\x99\x9A",
       true},
      {852, "¢ £", "? ?", false},
      // Cyrillic: no umlaut at all, but the box drawing of code page 437.
      {866, "╔═╗ ░▒▓", "\xC9\xCD\xBB \xB0\xB1\xB2", true},
      {866, "für", "f?r", false},
      // UTF-8 holds every character.
      {65001, "für π", "f\xC3\xBCr \xCF\x80", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " " + c.text);
    const CodePageText converted = InCodePage(Cp437(c.text), c.code_page);
    EXPECT_EQ(converted.bytes, c.bytes);
    EXPECT_EQ(converted.whole, c.whole);
  }
}

// The bytes below 80h are the same in every code page and stay exactly as
// they are, control bytes and the zero byte included; so does a line of
// them alone on any console.
TEST(InCodePage, KeepsTheBytesBelow80h) {
  Text all;
  for (int byte = 0; byte < 0x80; ++byte)
    all.push_back(static_cast<char>(byte));
  for (const unsigned code_page : {437u, 850u, 852u, 866u, 737u, 65001u}) {
    const CodePageText converted = InCodePage(all, code_page);
    EXPECT_EQ(converted.bytes, all) << code_page;
    EXPECT_TRUE(converted.whole) << code_page;
  }
}

// A code page the system does not know keeps the text as it is; only the
// bytes below 80h count as carried.
TEST(InCodePage, UnknownCodePageKeepsTheText) {
  constexpr unsigned kNoCodePage = 12345;
  EXPECT_EQ(InCodePage("abc", kNoCodePage).bytes, "abc");
  EXPECT_TRUE(InCodePage("abc", kNoCodePage).whole);
  EXPECT_EQ(InCodePage("f\x81r", kNoCodePage).bytes, "f\x81r");
  EXPECT_FALSE(InCodePage("f\x81r", kNoCodePage).whole);
}

}  // namespace
