#include "core/compiled_terminfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/terminfo_writer.h"

namespace {

using Strings = std::vector<std::pair<std::string, std::string>>;
using Flags = std::vector<std::pair<std::string, bool>>;

// A small entry with every part: flags of an odd count (a pad before the
// numbers), absent and cancelled strings, and extended capabilities.
TerminfoSource Sample() {
  TerminfoSource source;
  source.names = "sample|xy";  // with its NUL and 3 flags: odd
  source.flags = {0, 1, -2};
  source.numbers = {80, -1, 24};
  source.strings = {"\x1b[H", std::nullopt, "", "\x1b[6~", "zz"};
  source.cancelled = {4};
  source.extended_flags = {{"AX", 1}, {"XT", 0}};
  source.extended_numbers = {{"U8", 1}};
  source.extended_strings = {
      {"kDN5", "\x1b[1;5B"}, {"Smulx", std::nullopt}, {"E3", "\x1b[3J"}};
  return source;
}

TEST(CompiledTerminfoTest, ReadsEveryPartAsWritten) {
  for (const bool long_numbers : {false, true}) {
    SCOPED_TRACE(long_numbers ? "32-bit numbers" : "16-bit numbers");
    TerminfoSource source = Sample();
    source.long_numbers = long_numbers;
    const auto entry = ParseCompiledTerminfo(WriteTerminfo(source));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->flags, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(entry->strings,
              (std::vector<std::string>{"\x1b[H", "", "", "\x1b[6~", ""}));
    EXPECT_EQ(entry->extended_flags, (Flags{{"AX", true}, {"XT", false}}));
    EXPECT_EQ(entry->extended_strings,
              (Strings{{"kDN5", "\x1b[1;5B"}, {"E3", "\x1b[3J"}}));
  }
}

TEST(CompiledTerminfoTest, EntryWithoutExtendedPart) {
  TerminfoSource source;
  source.names = "vt52|dec vt52";  // even with its NUL and no flags
  source.strings = {
      "\x1b"
      "A",
      "\x1b"
      "Bc"};  // a table of odd size
  for (const std::string& pad : {std::string(), std::string(1, '\0')}) {
    const auto entry = ParseCompiledTerminfo(WriteTerminfo(source) + pad);
    ASSERT_TRUE(entry.has_value()) << pad.size() << " bytes of padding";
    EXPECT_TRUE(entry->flags.empty());
    EXPECT_EQ(entry->strings, (std::vector<std::string>{"\x1b"
                                                        "A",
                                                        "\x1b"
                                                        "Bc"}));
    EXPECT_TRUE(entry->extended_strings.empty());
  }
}

// Bytes that are no entry at all, or whose sections run past their end.
TEST(CompiledTerminfoTest, BrokenEntriesAreNone) {
  const std::string good = WriteTerminfo(Sample());
  const auto with_byte = [&](std::size_t place, char value) {
    std::string bytes = good;
    bytes[place] = value;
    return bytes;
  };
  const std::string legacy = WriteTerminfo([] {
    TerminfoSource source = Sample();
    source.extended_flags.clear();
    source.extended_numbers.clear();
    source.extended_strings.clear();
    return source;
  }());
  const std::size_t legacy_end = legacy.size();
  const std::size_t extended_start = legacy_end + legacy_end % 2;
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"empty", ""},
      {"shorter than the header", good.substr(0, 11)},
      {"text", "xterm|xterm terminal emulator\n\tam, bce, km,\n"},
      {"wrong magic number", with_byte(0, '\x1b')},
      {"negative count of strings", with_byte(9, '\xff')},
      // The count of strings that made ncurses' reader abort.
      {"count of strings past the end", with_byte(8, '\xfe')},
      {"names past the end", with_byte(3, '\x7f')},
      {"string table cut", good.substr(0, legacy_end - 1)},
      {"extended part cut", good.substr(0, extended_start + 13)},
      {"extended table cut", good.substr(0, good.size() - 1)},
      {"negative extended count", with_byte(extended_start + 5, '\x80')},
      {"names without their NUL", with_byte(12 + 9, 'x')},
      // A damaged count that still fits shows in what is left over.
      {"bytes after the entry", legacy + std::string(4, '\0')},
      {"bytes after the extended part", good + "x"},
      {"larger than any entry",
       good + std::string(kMaxCompiledTerminfoSize, '\0')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseCompiledTerminfo(c.bytes).has_value());
  }
}

// A single string whose offset leads out of the table, or that has no end
// inside it, is absent; the rest of the entry stands.
TEST(CompiledTerminfoTest, StringOutsideItsTableIsAbsent) {
  TerminfoSource source;
  source.names = "t";
  source.strings = {"ab", "cd"};
  std::string bytes = WriteTerminfo(source);
  const std::size_t offsets = 12 + 2;  // header and "t" with its NUL
  // The second string's offset now points past the table, then at the
  // table's end with no NUL to follow.
  bytes[offsets + 2] = 7;
  auto entry = ParseCompiledTerminfo(bytes);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->strings, (std::vector<std::string>{"ab", ""}));

  bytes[offsets + 2] = 3;
  bytes.back() = 'x';  // the last NUL of the table gone
  entry = ParseCompiledTerminfo(bytes);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->strings, (std::vector<std::string>{"ab", ""}));
}

}  // namespace
