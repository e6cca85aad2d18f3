// The terminal disturbed from outside: a resize repaints the whole screen.
// (The signals that end the run: real_terminal_test.cpp.)
#include <string>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/golden_screen.h"

namespace {

const std::string kThreeEntries =
    "viewer /s %PWD%\\eins.pps\r\n"
    "viewer /s %PWD%\\zwei.pps\r\n"
    "viewer /s %PWD%\\drei.pps\r\n";

TEST(TerminalTest, ResizeRepaintsTheWholeScreen) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start());
  const GoldenScreen golden = LoadScreen("start.txt");
  ASSERT_TRUE(session.WaitUntil([&] {
    return DiffGlyphs(golden, session.Rows()).empty();
  })) << session.Screen();
  // Another process scribbles over the screen; only a repaint of every
  // cell, not of the changed ones, brings the screen back.
  ASSERT_TRUE(session.WriteToTerminal("\033[H\033[2JKritzelei"));
  ASSERT_TRUE(session.WaitForText("Kritzelei"));
  ASSERT_TRUE(session.Resize(TmuxSession::kColumns + 1, TmuxSession::kRows));
  ASSERT_TRUE(session.Resize(TmuxSession::kColumns, TmuxSession::kRows));
  EXPECT_TRUE(session.WaitUntil([&] {
    return DiffGlyphs(golden, session.Rows()).empty();
  })) << DiffGlyphs(golden, session.Rows());
}

}  // namespace
