// The locale's codeset and what follows from it: the glyphs in a codeset
// that is not UTF-8 and the keys typed in one. iconv knows the codesets
// without their locales being installed.
#include "platform/posix/codeset_posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/unit/posix/run_in_child.h"

// The unit tests read what the program writes (a report, plain text) as
// UTF-8, in whatever locale they are started; the codeset is found once
// per process, at its first use, long after this.
const bool kTestsRunInUtf8 = [] {
  return setenv("LC_ALL", "C.UTF-8", 1) == 0;
}();

namespace {

const LocaleCodeset kLatin1{false, "ISO-8859-1"};
const LocaleCodeset kAscii{false, "ANSI_X3.4-1968"};
const LocaleCodeset kEucJp{false, "EUC-JP"};
const LocaleCodeset kUtf8{true, "UTF-8"};
const LineSet kXtermLines = {"jjkkllmmnnqqttuuvvwwxx", "\x1b(0", "\x1b(B", ""};

TEST(CodesetTest, NamesThatSayUtf8) {
  const struct {
    const char* name;
    bool utf8;
  } kCases[] = {
      {"UTF-8", true},
      {"utf8", true},
      {"C.UTF-8", true},
      {"de_DE.UTF-8", true},
      {"de_DE.utf8@euro", true},
      {"en_US.UTF_8", true},
      {"C", false},
      {"POSIX", false},
      {"de_DE", false},
      {"de_DE.ISO-8859-1", false},
      {"ANSI_X3.4-1968", false},
      {"UTF-16", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(NamesUtf8(c.name), c.utf8) << c.name;
  }
}

// Which codeset the locale variables give, in a child of its own (the
// answer is found once per process).
TEST(CodesetTest, TheLocaleVariablesDecide) {
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
    const char* name;
  } kCases[] = {
      {nullptr, nullptr, nullptr, false, "ANSI_X3.4-1968"},
      {nullptr, nullptr, "C.UTF-8", true, "UTF-8"},
      // Not installed, but what the terminal speaks.
      {nullptr, nullptr, "de_DE.UTF-8", true, "UTF-8"},
      {"C", nullptr, "C.UTF-8", false, "ANSI_X3.4-1968"},
      {"", "C.UTF-8", "C", true, "UTF-8"},
      {nullptr, "POSIX", "C.UTF-8", false, "ANSI_X3.4-1968"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.lc_all ? c.lc_all : "-") << " "
                                    << (c.lc_ctype ? c.lc_ctype : "-") << " "
                                    << (c.lang ? c.lang : "-"));
    const ChildResult result = RunInChild([&] {
      const auto set = [](const char* name, const char* value) {
        if (value == nullptr) {
          unsetenv(name);
        } else {
          setenv(name, value, 1);
        }
      };
      set("LC_ALL", c.lc_all);
      set("LC_CTYPE", c.lc_ctype);
      set("LANG", c.lang);
      const LocaleCodeset& codeset = CodesetOfLocale();
      const std::string said =
          std::string(codeset.utf8 ? "utf8 " : "other ") + codeset.name;
      const bool written = ::write(STDOUT_FILENO, said.data(), said.size()) ==
                           static_cast<ssize_t>(said.size());
      std::_Exit(written ? 0 : 1);
    });
    EXPECT_EQ(result.output, std::string(c.utf8 ? "utf8 " : "other ") + c.name);
  }
}

TEST(CodesetTest, Latin1HasItsUmlautsAndTakesItsLinesFromTheTerminal) {
  const TerminalGlyphs glyphs = CodesetTerminalGlyphs(kLatin1, kXtermLines);
  EXPECT_EQ(glyphs.bytes[0x84], "\xE4");  // ä
  EXPECT_EQ(glyphs.bytes[0x9A], "\xDC");  // Ü
  EXPECT_EQ(glyphs.bytes[0xE1], "\xDF");  // ß
  EXPECT_EQ(glyphs.bytes[0xF8], "\xB0");  // °
  EXPECT_EQ(glyphs.bytes[0xC4], "q");     // ─
  EXPECT_TRUE(glyphs.in_line_set[0xC4]);
  EXPECT_TRUE(glyphs.reverse[0xDF]);   // ▀
  EXPECT_EQ(glyphs.bytes[0x01], "?");  // ☺
  EXPECT_EQ(glyphs.bytes[0xE0], "?");  // α
}

// A codeset whose characters take two bytes gets none of them: such a
// character may take two cells.
TEST(CodesetTest, OnlyCharactersOfOneByteAreTaken) {
  const TerminalGlyphs glyphs = CodesetTerminalGlyphs(kEucJp, kXtermLines);
  EXPECT_EQ(glyphs.bytes[0xC4], "q");  // EUC-JP has ─ in two bytes
  EXPECT_EQ(glyphs.bytes[0x84], "a");
  EXPECT_EQ(glyphs.bytes['A'], "A");
}

TEST(CodesetTest, KeysTypedInTheCodesetReachTheDecoderInUtf8) {
  KeysInCodeset latin1(kLatin1);
  EXPECT_EQ(latin1.ToUtf8("a\xE4.\xDF"), "a\xC3\xA4.\xC3\x9F");
  EXPECT_EQ(latin1.ToUtf8("\x1b[6~"), "\x1b[6~");
  // 8-bit controls stay: 9Bh begins a key string of some terminals.
  EXPECT_EQ(latin1.ToUtf8("\x9B"
                          "6~\x8F"),
            "\x9B"
            "6~\x8F");

  KeysInCodeset ascii(kAscii);
  EXPECT_EQ(ascii.ToUtf8("a\xE4"
                         "b\xC3\xA4"),
            "ab");

  // A character cut between two reads waits for its rest; a control
  // breaks it off.
  KeysInCodeset euc_jp(kEucJp);
  EXPECT_EQ(euc_jp.ToUtf8("x\xA4"), "x");
  EXPECT_EQ(euc_jp.ToUtf8("\xA2y"), "\xE3\x81\x82y");  // あ
  EXPECT_EQ(euc_jp.ToUtf8("\xA4\x1b"), "\x1b");
  EXPECT_EQ(euc_jp.ToUtf8("z"), "z");

  KeysInCodeset utf8(kUtf8);
  EXPECT_EQ(utf8.ToUtf8("\xC3\xA4\x9B\xFF"), "\xC3\xA4\x9B\xFF");
}

}  // namespace
