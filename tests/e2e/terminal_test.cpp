// The terminal on the ways a run can be disturbed from outside: a resize
// repaints the whole screen, and a termination signal still gives the
// terminal back as it was found.
#include <csignal>
#include <string>

#include <sys/types.h>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/golden_screen.h"

namespace {

const std::string kThreeEntries =
    "viewer /s %PWD%\\eins.pps\r\n"
    "viewer /s %PWD%\\zwei.pps\r\n"
    "viewer /s %PWD%\\drei.pps\r\n";

// The program's pid, which the pane's shell wrote before it became the
// program.
pid_t ProgramPid(const TmuxSession& session) {
  session.WaitUntil([&] { return session.ReadFile("pid").has_value(); });
  return static_cast<pid_t>(std::stol(session.ReadFile("pid").value_or("0")));
}

TEST(TerminalTest, ResizeRepaintsTheWholeScreen) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start());
  const GoldenScreen golden = LoadScreen("start.txt");
  ASSERT_TRUE(session.WaitUntil(
      [&] { return DiffGlyphs(golden, session.Rows()).empty(); }))
      << session.Screen();
  // Another process scribbles over the screen; only a repaint of every
  // cell, not of the changed ones, brings the screen back.
  ASSERT_TRUE(session.WriteToTerminal("\033[H\033[2JKritzelei"));
  ASSERT_TRUE(session.WaitForText("Kritzelei"));
  ASSERT_TRUE(session.Resize(TmuxSession::kColumns + 1, TmuxSession::kRows));
  ASSERT_TRUE(session.Resize(TmuxSession::kColumns, TmuxSession::kRows));
  EXPECT_TRUE(session.WaitUntil(
      [&] { return DiffGlyphs(golden, session.Rows()).empty(); }))
      << DiffGlyphs(golden, session.Rows());
}

TEST(TerminalTest, TerminationSignalGivesTheTerminalBack) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start("echo $$ > pid; exec \"$FOLIENREIHE\""));
  ASSERT_TRUE(session.WaitForText("Aktuelle Präsentation:"));
  ASSERT_FALSE(session.Cursor().visible);
  const pid_t program = ProgramPid(session);
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGTERM), 0);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_FALSE(session.SttyBefore().empty());
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

}  // namespace
