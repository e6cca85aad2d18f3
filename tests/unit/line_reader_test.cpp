// The list file's reading of UTF-16: a file with the UTF-16 byte order mark
// becomes UTF-8 and then follows the rules of every list file, however its
// bytes arrive.
#include "core/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using std::string_literals::operator""s;

// The lines of |file| as a reader hands them out when the file arrives in
// reads of at most |chunk| bytes; a line past the limit ends the list.
std::vector<std::optional<Text>> LinesOf(const std::string& file,
                                         std::size_t chunk) {
  std::size_t at = 0;
  LineReader reader([&](char* buffer, std::size_t size) {
    const std::size_t count = std::min({size, chunk, file.size() - at});
    file.copy(buffer, count, at);
    at += count;
    return count;
  });
  std::vector<std::optional<Text>> lines;
  while (!reader.AtEnd()) {
    lines.push_back(reader.ReadLine());
    if (!lines.back()) break;
  }
  return lines;
}

// |text| (ASCII and \u escapes below U+10000 written as UTF-8) as UTF-16
// little-endian code units, each ASCII byte followed by a zero byte.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::string Utf16Be(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

const std::string kLittle = "\xFF\xFE";
const std::string kBig = "\xFE\xFF";

TEST(LineReader, Utf16ListsBecomeUtf8Lines) {
  using Lines = std::vector<std::optional<Text>>;
  // clang-format off
  const struct {
    const char* name;
    std::string bytes;
    Lines lines;
  } kCases[] = {
      {"little-endian CR LF lines", kLittle + Utf16Le(u"echo A\r\nB\r\n"),
       {"echo A", "B"}},
      {"big-endian", kBig + Utf16Be(u"A\r\nB"), {"A", "B"}},
      {"umlauts as UTF-8", kLittle + Utf16Le(u"mupdf F\u00FCr \u00C4rger\r\n"),
       {"mupdf F\xC3\xBCr \xC3\x84rger"}},
      {"a pair of surrogates is one character",
       kLittle + Utf16Le(u"x\U0001F600y"), {"x\xF0\x9F\x98\x80y"}},
      {"a lone surrogate is the replacement character",
       kLittle + Utf16Le(u"a") + "\x00\xD8"s + Utf16Le(u"b\r\n") +
           "\x00\xDC"s,
       {"a\xEF\xBF\xBD" "b", "\xEF\xBF\xBD"}},
      {"an odd byte at the end is dropped", kLittle + Utf16Le(u"A") + "B",
       {"A"}},
      // Not an entry "?" of its own behind the last line end.
      {"an odd byte behind the last line end makes no entry",
       kLittle + Utf16Le(u"A\r\nB\r\n") + "\n", {"A", "B"}},
      {"a lone surrogate at the end is one replacement character",
       kLittle + "\x00\xD8" "B"s, {"\xEF\xBF\xBD"}},
      {"LF only is one entry, as in any list", kLittle + Utf16Le(u"A\nB\n"),
       {"A\nB\n"}},
      {"Ctrl-Z ends the file", kLittle + Utf16Le(u"A\r\n\x1A" u"B\r\n"),
       {"A"}},
      {"zero units are dropped", kLittle + Utf16Le(u"A"s + u'\0' + u"B"),
       {"AB"}},
      {"the mark alone", kLittle, {}},
      {"a UTF-8 mark inside is text", kLittle + Utf16Le(u"\uFEFFA"),
       {"\xEF\xBB\xBF" "A"}},
      {"UTF-16 without the mark stays bytes", Utf16Le(u"A\r\nB"),
       {"A", "\nB"}},
      {"the limit counts UTF-8 bytes",
       kLittle + Utf16Le(std::u16string(kMaxTextLength / 2 + 1, u'\u00E4')),
       {std::nullopt}},
  };
  // clang-format on
  for (const auto& test_case : kCases) {
    for (const std::size_t chunk : {1, 2, 3, 7, 4096}) {
      EXPECT_EQ(LinesOf(test_case.bytes, chunk), test_case.lines)
          << test_case.name << ", reads of " << chunk << " bytes";
    }
  }
}

}  // namespace
