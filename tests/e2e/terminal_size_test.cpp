// The sizes a speaker's terminal has: 80x24 (the default of most terminals,
// a tmux pane under its status line) shows the whole launcher, its prompts
// and its last line; a smaller one shows the size it needs, keys working.
#include <regex>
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

TEST(TerminalSizeTest, EightyByTwentyFourShowsTheWholeLauncher) {
  TmuxSession session;
  session.SetSize(80, 24);
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start());
  const GoldenScreen start = LoadScreen("start.txt");
  ASSERT_TRUE(Shows(session, start)) << DiffGlyphs(start, session.Rows());
  EXPECT_EQ(DiffColours(start, session.Colours(), BlankCells::kIgnored), "");

  session.SendKeys({"F5"});
  const GoldenScreen confirm = LoadScreen("confirm.txt");
  ASSERT_TRUE(Shows(session, confirm)) << DiffGlyphs(confirm, session.Rows());
  session.SendText(".");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
  ExpectOneLineAndCursorBelow(session, "Folienreihenschaltwerk beendet");
}

// A failure on the way back from a command that wrote down to the bottom of
// the terminal: the report and its prompt stand on rows 22 and 24 below the
// launcher's screen, painted anew and moved up by the report's line ends,
// and the line end after the key scrolls the terminal's rows.
TEST(TerminalSizeTest, EightyByTwentyFourShowsAFailureAndItsPrompt) {
  TmuxSession session;
  session.SetSize(80, 24);
  std::vector<std::string> entries = kThreeEntries;
  entries[0] = "seq 1 30 1>/dev/tty; rm \"$TEMP/~zeig_pr.bat\"";
  session.WriteListFile(entries);
  ASSERT_TRUE(session.Start(TmuxSession::kPidThenProgram));
  ASSERT_TRUE(session.WaitForText("Aktuelle Präsentation:"));
  session.SendText(".");
  const std::string prompt = "Beliebige Taste zum Fortsetzen drücken";
  ASSERT_TRUE(session.WaitUntil([&] { return session.Rows()[23] == prompt; }))
      << session.Screen();
  const std::regex report(
      "Datei nicht gefunden in Modul FO_LOTS  an Adresse "
      "[0-9A-F]{4}:[0-9A-F]{4}");
  std::vector<std::string> rows = session.Rows();
  EXPECT_EQ(session.Screen().find("30"), std::string::npos) << session.Screen();
  EXPECT_NE(rows[0].find("Aktuelle Präsentation:"), std::string::npos)
      << session.Screen();
  EXPECT_EQ(rows[20], "");
  EXPECT_TRUE(std::regex_match(rows[21], report)) << session.Screen();
  EXPECT_EQ(rows[22], "");

  // A key typed at the moment the prompt shows may still be thrown away.
  EXPECT_TRUE(session.WaitForKeyWait());
  session.SendKeys({"a"});
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  rows = session.Rows();
  EXPECT_EQ(rows[19], "") << session.Screen();
  EXPECT_TRUE(std::regex_match(rows[20], report)) << session.Screen();
  EXPECT_EQ(rows[22], prompt);
  EXPECT_EQ(rows[23], "");
  EXPECT_EQ(session.Cursor().row, 24);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// Whether |session|'s pane of |columns| by |rows| shows |golden| at |top|,
// |left| with nothing but blanks around it, every cell on black.
bool ShowsCentredOnBlack(const TmuxSession& session, const GoldenScreen& golden,
                         int columns, int rows, int top, int left) {
  const std::vector<std::string> black(rows, std::string(columns, '0'));
  return session.WaitUntil([&] {
    std::vector<std::string> pane = session.Rows();
    if (!DiffGlyphs(golden, ScreenAt(pane, top, left)).empty()) return false;
    for (int row = 0; row < rows; ++row) {
      const bool on_screen = row >= top && row < top + TmuxSession::kRows;
      const std::string around =
          on_screen ? CellsOf(pane[row], 1, left) +
                          CellsOf(pane[row], left + 81, columns)
                    : pane[row];
      if (around.find_first_not_of(' ') != std::string::npos) return false;
    }
    return session.Backgrounds() == black;
  });
}

// A projector's full-screen window grows the terminal just after the first
// frame: the whole pane is the launcher's black with the screen in its
// middle (an odd column and row of margin to the right and at the bottom),
// after a start too, and the corner again once the pane is 80x25. tmux's
// capture leaves out the colours of erased cells at the ends of the rows:
// the terminal is tmux's own, whose description has no background colour
// erase, so that the program writes every cell.
TEST(TerminalSizeTest, GrownPaneShowsTheLauncherCentredOnBlack) {
  TmuxSession session;
  session.SetEnvironment("TERM", "screen");
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start());
  const GoldenScreen start = LoadScreen("start.txt");
  ASSERT_TRUE(Shows(session, start));

  ASSERT_TRUE(session.Resize(121, 41));
  EXPECT_TRUE(ShowsCentredOnBlack(session, start, 121, 41, 8, 20))
      << session.Screen();
  EXPECT_EQ(DiffColours(start, ScreenAt(session.Colours(), 8, 20),
                        BlankCells::kIgnored),
            "");

  session.SendText(".");
  const GoldenScreen second = LoadScreen("second.txt");
  EXPECT_TRUE(ShowsCentredOnBlack(session, second, 121, 41, 8, 20))
      << session.Screen();

  ASSERT_TRUE(session.Resize(80, 25));
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
}

TEST(TerminalSizeTest, SmallerTerminalShowsTheSizeNeededAndGrowsBack) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(Shows(session, LoadScreen("start.txt")));

  ASSERT_TRUE(session.Resize(60, 20));
  const std::string notice =
      "Fenster zu klein: 80x24 Zeichen nötig, jetzt 60x20";
  ASSERT_TRUE(session.WaitUntil([&] { return session.Rows()[0] == notice; }))
      << session.Screen();
  std::vector<std::string> expected(TmuxSession::kRows);
  expected[0] = notice;
  EXPECT_EQ(session.Rows(), expected);

  // Keys work while the screen cannot be seen.
  const int bells = session.BellCount();
  session.SendKeys({"NPage", "a"});
  EXPECT_TRUE(session.WaitForBell(bells));
  EXPECT_EQ(session.Rows(), expected);

  ASSERT_TRUE(session.Resize(79, 30));
  EXPECT_TRUE(session.WaitUntil([&] {
    return session.Rows()[0] ==
           "Fenster zu klein: 80x24 Zeichen nötig, jetzt 79x30";
  })) << session.Screen();

  ASSERT_TRUE(session.Resize(80, 23));
  EXPECT_TRUE(session.WaitUntil([&] {
    return session.Rows()[0] ==
           "Fenster zu klein: 80x24 Zeichen nötig, jetzt 80x23";
  })) << session.Screen();

  // 80x24 is large enough: the whole screen, row 25 not needed.
  ASSERT_TRUE(session.Resize(80, 24));
  const GoldenScreen second = LoadScreen("second.txt");
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
  EXPECT_EQ(DiffColours(second, session.Colours(), BlankCells::kIgnored), "");
}

}  // namespace
