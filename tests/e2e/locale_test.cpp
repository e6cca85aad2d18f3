// The program in a locale whose codeset is no UTF-8: the C locale a new
// account gets. The screen is ASCII, its lines drawn from the terminal's
// line-drawing set and its blocks as reverse blanks, the digits in whole
// blocks; the options' text and the keys are ASCII too.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/golden_screen.h"

namespace {

const std::vector<std::string> kThreeEntries = {
    "viewer /s %PWD%\\eins.pps",
    "viewer /s %PWD%\\zwei.pps",
    "viewer /s %PWD%\\drei.pps",
};

// What the C locale makes of a UTF-8 screen: letters without their marks,
// a solid block for every half block, '?' for the sharp s.
std::u32string InAscii(std::u32string row) {
  const std::u32string from = U"äöüÄÖÜß▀▄»«";
  const std::u32string to = U"aouAOU?██\"\"";
  for (char32_t& c : row) {
    if (const std::size_t i = from.find(c); i != std::u32string::npos) {
      c = to[i];
    }
  }
  return row;
}

// The digits without half blocks: whole blocks, five rows high, down to the
// blank row under the number.
constexpr std::u32string_view kWholeBlockDigits[10][5] = {
    {U" ██ ", U"█  █", U"█  █", U"█  █", U" ██ "},
    {U"  █ ", U" ██ ", U"  █ ", U"  █ ", U" ███"},
    {U"███ ", U"   █", U" ██ ", U"█   ", U"████"},
    {U"████", U"   █", U" ███", U"   █", U"████"},
    {U"█  █", U"█  █", U"████", U"   █", U"   █"},
    {U"████", U"█   ", U"███ ", U"   █", U"███ "},
    {U" ███", U"█   ", U"████", U"█  █", U" ██ "},
    {U"████", U"   █", U"  █ ", U" █  ", U" █  "},
    {U"████", U"█  █", U"████", U"█  █", U"████"},
    {U" ██ ", U"█  █", U" ███", U"   █", U"███ "},
};

// What the C locale makes of a golden screen whose number is |number|: its
// text in ASCII, its number in whole blocks.
GoldenScreen InAscii(GoldenScreen golden, int number) {
  for (std::u32string& row : golden.glyphs) row = InAscii(row);
  for (int row = 0; row < 5; ++row) {
    std::u32string& cells = golden.glyphs[5 + row];
    cells.replace(35, 4, kWholeBlockDigits[number / 10][row]);
    cells.replace(40, 4, kWholeBlockDigits[number % 10][row]);
  }
  return golden;
}

// The DEC line-drawing letter |letter| as the glyph it stands for.
char32_t LineDrawing(char letter) {
  const std::string letters = "qxlkmjtuwvn";
  const std::u32string glyphs = U"─│┌┐└┘├┤┬┴┼";
  const std::size_t i = letters.find(letter);
  return i == std::string::npos ? U'?' : glyphs[i];
}

// The screen as a speaker sees it: tmux keeps the letters of the line set
// between SO and SI in its capture, and reverse video as SGR 7. Also counts
// the bytes outside ASCII that the capture holds.
std::vector<std::string> SeenRows(const TmuxSession& session, int& non_ascii) {
  const std::string capture = session.ScreenWithColours(/*keep_blanks=*/true);
  std::vector<std::string> rows(1);
  bool line_set = false;
  bool reverse = false;
  non_ascii = 0;
  for (std::size_t i = 0; i < capture.size(); ++i) {
    const char c = capture[i];
    if (c == '\x0e' || c == '\x0f') {
      line_set = c == '\x0e';
    } else if (c == '\n') {
      rows.emplace_back();
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && capture[end] != 'm') ++end;
      std::string parameters = capture.substr(i + 2, end - i - 2) + ";";
      std::size_t from = 0;
      for (std::size_t semicolon;
           (semicolon = parameters.find(';', from)) != std::string::npos;
           from = semicolon + 1) {
        const std::string code = parameters.substr(from, semicolon - from);
        if (code.empty() || code == "0" || code == "27") reverse = false;
        if (code == "7") reverse = true;
      }
      i = end;
    } else {
      if (static_cast<unsigned char>(c) >= 0x80) ++non_ascii;
      const char32_t glyph = line_set              ? LineDrawing(c)
                             : reverse && c == ' ' ? U'█'
                                                   : static_cast<char32_t>(c);
      rows.back() += EncodeUtf8(std::u32string(1, glyph));
    }
  }
  rows.resize(TmuxSession::kRows);
  return rows;
}

void StartInTheCLocale(TmuxSession& session, const std::string& command) {
  session.UnsetEnvironment("LANG");
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start(command));
}

TEST(LocaleTest, TheScreenInTheCLocaleIsAscii) {
  TmuxSession session;
  StartInTheCLocale(session, "\"$FOLIENREIHE\"");
  int non_ascii = 0;
  const GoldenScreen start = InAscii(LoadScreen("start.txt"), 1);
  EXPECT_TRUE(session.WaitUntil([&] {
    return DiffGlyphs(start, SeenRows(session, non_ascii)).empty();
  })) << DiffGlyphs(start, SeenRows(session, non_ascii));
  EXPECT_EQ(non_ascii, 0);
  EXPECT_EQ(DiffColours(start, session.Colours(), BlankCells::kIgnored), "");

  // A number drawn by difference over another, and the question.
  session.SendKeys({"NPage"});
  const GoldenScreen second = InAscii(LoadScreen("second.txt"), 2);
  EXPECT_TRUE(session.WaitUntil([&] {
    return DiffGlyphs(second, SeenRows(session, non_ascii)).empty();
  })) << DiffGlyphs(second, SeenRows(session, non_ascii));
  session.SendKeys({"PPage", "F5"});
  const GoldenScreen confirm = InAscii(LoadScreen("confirm.txt"), 1);
  EXPECT_TRUE(session.WaitUntil([&] {
    return DiffGlyphs(confirm, SeenRows(session, non_ascii)).empty();
  })) << DiffGlyphs(confirm, SeenRows(session, non_ascii));
  EXPECT_EQ(non_ascii, 0);
  session.SendText(".");
  ASSERT_TRUE(session.WaitForExit());
  // The terminal is in its normal set again.
  EXPECT_EQ(session.ScreenWithColours().find('\x0e'), std::string::npos);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// Keys are read in the codeset too: a UTF-8 character is no key of ASCII
// (in UTF-8 it would be the key 'ä', answered with a beep).
TEST(LocaleTest, KeysInTheCLocaleAreAscii) {
  TmuxSession session;
  StartInTheCLocale(session, "\"$FOLIENREIHE\"");
  ASSERT_TRUE(session.WaitForText("eins.pps"));
  const int bells = session.BellCount();
  session.SendBytes("\xC3\xA4");
  session.SendKeys({"NPage"});
  EXPECT_TRUE(session.WaitForText("zwei.pps"));
  // A beep for the two bytes would have come before Page Down's screen.
  EXPECT_EQ(session.BellCount(), bells);
  session.SendKeys({"a"});
  EXPECT_TRUE(session.WaitForBell(bells));
}

TEST(LocaleTest, OptionsWriteTheirTextInTheCodeset) {
  TmuxSession utf8;
  utf8.WriteListFile(kThreeEntries);
  ASSERT_TRUE(utf8.Start("\"$FOLIENREIHE\" --help"));
  ASSERT_TRUE(utf8.WaitForExit());
  TmuxSession ascii;
  StartInTheCLocale(ascii, "\"$FOLIENREIHE\" --help >help.txt");
  ASSERT_TRUE(ascii.WaitForExit());
  const std::string written = ascii.ReadFile("help.txt").value_or("");
  ASSERT_NE(written.find("Aufruf: folienreihe"), std::string::npos) << written;
  for (const char c : written) {
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << written;
  }
  // Line for line the UTF-8 text without the marks of its letters.
  const std::vector<std::string> rows = utf8.Rows();
  const std::vector<std::string> lines = SplitRows(written);
  ASSERT_LE(lines.size(), rows.size());
  bool had_umlaut = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    had_umlaut |= lines[i] != rows[i];
    EXPECT_EQ(EncodeUtf8(InAscii(DecodeUtf8(rows[i]))), lines[i]);
  }
  EXPECT_TRUE(had_umlaut);
}

}  // namespace
