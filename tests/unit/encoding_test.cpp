// The shown reading of a list line: UTF-8 lines as code page 437 text, every
// other line byte by byte as before.
#include "core/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EncodingTest, ShownText) {
  const struct {
    const char* name;
    std::string line;
    Text shown;
  } kCases[] = {
      {"ASCII", "mupdf \"%PWD%\\a.pdf\"", "mupdf \"%PWD%\\a.pdf\""},
      {"umlauts", "Folien f\xC3\xBCr Anna.pdf", "Folien f\x81r Anna.pdf"},
      {"sharp s and capitals",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xC3\x84\xC3\x96\xC3\x9C",
       "Gr\x94\xE1"
       "e \x8E\x99\x9A"},
      {"box drawing", "\xE2\x94\x80\xE2\x95\x90\xE2\x96\x88", "\xC4\xCD\xDB"},
      {"glyph of a control byte", "\xE2\x98\xBA", "\x01"},
      {"lacking character", "5 \xE2\x82\xAC", "5 ?"},
      {"four-byte character", "\xF0\x9F\x98\x80!", "?!"},
      {"byte order mark inside a line",
       "\xEF\xBB\xBF"
       "a",
       "?a"},
      {"control bytes stay", "a\x1b[31m\tb", "a\x1b[31m\tb"},
      {"empty", "", ""},
      // Not UTF-8: every byte as it stands, also the valid characters.
      {"code page 437 umlaut", "f\x81r", "f\x81r"},
      {"valid character before a stray byte", "\xC3\xBC \x81", "\xC3\xBC \x81"},
      {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
      {"overlong three bytes", "\xE0\x80\xAF", "\xE0\x80\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"cut at the end", "ab\xC3", "ab\xC3"},
      {"lone continuation byte", "\xBC", "\xBC"},
      {"box drawing of code page 437", "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
  };
  for (const auto& test_case : kCases) {
    EXPECT_EQ(ShownText(test_case.line), test_case.shown) << test_case.name;
  }
}

}  // namespace
