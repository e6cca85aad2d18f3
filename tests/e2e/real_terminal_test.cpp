// What real terminals do to the screen and what the ways out and back leave
// behind: a terminal without background colour erase, the modes a command
// leaves on, a stop and a continue, and the
// signals that end the process.
#include <csignal>
#include <string>
#include <vector>

#include <sys/types.h>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/golden_screen.h"

namespace {

const std::vector<std::string> kThreeEntries = {
    "viewer /s %PWD%\\eins.pps",
    "viewer /s %PWD%\\zwei.pps",
    "viewer /s %PWD%\\drei.pps",
};

// The modes of the pane that a program may leave on, as tmux reports them.
std::string PaneModes(const TmuxSession& session) {
  return session.PaneFormat(
      "insert=#{insert_flag} origin=#{origin_flag} wrap=#{wrap_flag} "
      "region=#{scroll_region_upper}-#{scroll_region_lower} "
      "alternate=#{alternate_on} mouse=#{mouse_any_flag} "
      "cursor-keys=#{keypad_cursor_flag} keypad=#{keypad_flag}");
}

const std::string kNormalPaneModes =
    "insert=0 origin=0 wrap=1 region=0-24 alternate=0 mouse=0 cursor-keys=0 "
    "keypad=0";

// Sends |signal_number| to |program| and expects it to end by that signal
// with the terminal as the shell had it.
void ExpectEndedBySignalAndTerminalAsFound(TmuxSession& session, pid_t program,
                                           int signal_number) {
  ASSERT_EQ(kill(program, signal_number), 0);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 128 + signal_number);
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_EQ(PaneModes(session), kNormalPaneModes);
  EXPECT_FALSE(session.SttyBefore().empty());
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// GNU screen's terminal description has no background colour erase: every
// cell the program leaves to a clear would show the terminal's own
// background. Run inside screen inside tmux, every cell must be black.
TEST(RealTerminalTest, TerminalWithoutBackgroundEraseGetsEveryBackground) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  const std::string screen_directory =
      (session.TempDirectory().parent_path() / "screen").string();
  // Without autodetach, screen and the program end with the pane.
  session.WriteFile("screenrc", "autodetach off\n");
  ASSERT_TRUE(
      session.Start("SCREENDIR='" + screen_directory +
                    "' screen -U -c screenrc -T screen \"$FOLIENREIHE\""));
  const GoldenScreen golden = LoadScreen("start.txt");
  ASSERT_TRUE(Shows(session, golden)) << DiffGlyphs(golden, session.Rows());
  EXPECT_EQ(DiffColours(golden, session.Colours(), BlankCells::kIgnored), "");
  const std::vector<std::string> black(TmuxSession::kRows,
                                       std::string(TmuxSession::kColumns, '0'));
  // The last cells may still be on their way.
  session.WaitUntil([&] { return session.Backgrounds() == black; });
  EXPECT_EQ(session.Backgrounds(), black);

  // A redraw after a key keeps the backgrounds too.
  session.SendKeys({"NPage"});
  const GoldenScreen second = LoadScreen("second.txt");
  ASSERT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
  session.WaitUntil([&] { return session.Backgrounds() == black; });
  EXPECT_EQ(session.Backgrounds(), black);
}

// A command that leaves insert mode, a scrolling region, origin mode, the
// alternate screen, mouse reports, bracketed paste, application cursor keys
// and the line-drawing set in G0 and G1 on: the redraw comes out exact, in
// letters, and the end leaves none of them on.
TEST(RealTerminalTest, ModesLeftByACommandArePutBack) {
  TmuxSession session;
  std::vector<std::string> entries = kThreeEntries;
  entries[0] =
      "printf '\\033[?1049h\\033[4h\\033[5;10r\\033[?6h\\033[?1000h"
      "\\033[?2004h\\033[?1h\\033(0\\033)0\\016\\033[20h' 1>/dev/tty";
  session.WriteListFile(entries);
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitForText("Aktuelle Präsentation:"));
  // Keys in keypad-transmit mode while the program owns the terminal.
  EXPECT_TRUE(session.WaitUntil(
      [&] { return session.PaneFormat("#{keypad_flag}") == "1"; }));
  session.SendText(".");
  const GoldenScreen second = LoadScreen("second.txt");
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
  EXPECT_EQ(DiffColours(second, session.Colours(), BlankCells::kIgnored), "");
  // tmux marks the cells it shows from the line-drawing set with SO.
  EXPECT_EQ(session.ScreenWithColours().find('\x0e'), std::string::npos)
      << session.ScreenWithColours();

  // A redraw after a key comes out exact too.
  session.SendKeys({"NPage"});
  EXPECT_TRUE(StatusSoon(session, kThreeEntries[2])) << session.Screen();
  session.SendKeys({"PPage"});
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());

  session.SendKeys({"F5"});
  ASSERT_TRUE(session.WaitForText("Beenden?"));
  session.SendText(".");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(PaneModes(session), kNormalPaneModes);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// An entry that clears the terminal or draws on it (a viewer on the console,
// a slide tool that writes to the terminal) gets the whole launcher back
// after it, its frame included, not only what the program changed.
TEST(RealTerminalTest, CommandThatClearsTheTerminalGetsTheWholeScreenBack) {
  TmuxSession session;
  std::vector<std::string> entries = kThreeEntries;
  entries[0] = "printf '\\033[0m\\033[H\\033[2JFolie 1' 1>/dev/tty";
  session.WriteListFile(entries);
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitForText("Aktuelle Präsentation:"));
  session.SendText(".");
  const GoldenScreen second = LoadScreen("second.txt");
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
  EXPECT_EQ(DiffColours(second, session.Colours(), BlankCells::kIgnored), "");
}

// A command that switches the kitty keyboard protocol on and ends without
// switching it off: the keys come as that protocol sends them, with event
// types, and each press is its key once, each release none.
TEST(RealTerminalTest, KeysOfTheKittyProtocolLeftOnByACommand) {
  TmuxSession session;
  session.WriteListFile({"printf '\\033[>11u' 1>/dev/tty", "zwei", "drei"});
  ASSERT_TRUE(session.Start());
  ExpectStatusSoon(session, "printf '\\033[>11u' 1>/dev/tty");
  session.SendText(".");
  ExpectStatusSoon(session, "zwei");
  // Page Down pressed and let go: one entry on.
  session.SendBytes("\x1b[6;1:1~\x1b[6;1:3~");
  ExpectStatusSoon(session, "drei");
  // Esc pressed and let go asks once; Page Up then only beeps.
  const int bells = session.BellCount();
  session.SendBytes("\x1b[27u\x1b[27;1:3u\x1b[5;1:1~");
  EXPECT_TRUE(session.WaitForBell(bells));
  EXPECT_EQ(StatusText(session.Rows()), "Beenden?");
  // F5 pressed and let go cancels once; Page Up then selects.
  session.SendBytes("\x1b[15;1:1~\x1b[15;1:3~\x1b[5;1:1~\x1b[5;1:3~");
  ExpectStatusSoon(session, "zwei");
  // The full stop as every key is then sent confirms.
  session.SendBytes("\x1b[27;1:1u\x1b[27;1:3u\x1b[46;1:1u\x1b[46;1:3u");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
}

// A stop gives the terminal back to the shell; the continue takes it again
// and paints the whole screen, whatever was written on it meanwhile. The
// program runs as a job of a shell with job control, as from a prompt.
TEST(RealTerminalTest, StopGivesTheTerminalBackAndContinuePaintsAgain) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  session.WriteFile("job.sh",
                    "set -m\n"
                    "sh -c 'echo $$ > pid; exec \"$FOLIENREIHE\"'\n"
                    "stty -a > stopped.txt\n"
                    "echo Gestoppt\n"
                    "while [ ! -e weiter ]; do sleep 0.1; done\n"
                    "fg\n");
  ASSERT_TRUE(session.Start("bash job.sh"));
  const GoldenScreen start = LoadScreen("start.txt");
  ASSERT_TRUE(Shows(session, start));
  const pid_t program = session.ProgramPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGTSTP), 0);

  ASSERT_TRUE(session.WaitForText("Gestoppt"));
  EXPECT_EQ(session.ReadFile("stopped.txt"), session.SttyBefore());
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_EQ(PaneModes(session), kNormalPaneModes);

  session.WriteFile("weiter", "");
  EXPECT_TRUE(Shows(session, start)) << DiffGlyphs(start, session.Rows());
  EXPECT_FALSE(session.Cursor().visible);
  session.SendKeys({"NPage"});
  const GoldenScreen second = LoadScreen("second.txt");
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
}

// Ctrl+Z in a started pager stops the whole job, the program with it; after
// fg the pager goes on, and when it ends the program paints its whole
// screen again, whatever the shell wrote meanwhile.
TEST(RealTerminalTest, StopDuringACommandPaintsAgainAfterIt) {
  TmuxSession session;
  std::vector<std::string> entries = kThreeEntries;
  entries[0] = "less %PWD%\\notizen.txt 1>/dev/tty";
  session.WriteListFile(entries);
  session.WriteFile("notizen.txt", "Zeile eins\nZeile zwei\n");
  session.WriteFile("job.sh",
                    "set -m\n"
                    "\"$FOLIENREIHE\"\n"
                    "printf '\\nGestoppt\\n'\n"
                    "while [ ! -e weiter ]; do sleep 0.1; done\n"
                    "fg\n");
  ASSERT_TRUE(session.Start("bash job.sh"));
  ASSERT_TRUE(session.WaitForText("Aktuelle Präsentation:"));
  session.SendText(".");
  ASSERT_TRUE(session.WaitForText("Zeile zwei")) << session.Screen();
  session.SendKeys({"C-z"});
  ASSERT_TRUE(session.WaitForText("Gestoppt")) << session.Screen();
  EXPECT_EQ(PaneModes(session), kNormalPaneModes);

  session.WriteFile("weiter", "");
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.Screen().find("Gestoppt") == std::string::npos; }));
  session.SendKeys({"q"});
  const GoldenScreen second = LoadScreen("second.txt");
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
  EXPECT_FALSE(session.Cursor().visible);
}

// Where no shell could continue it (an orphaned process group), the system
// does not stop the process at all: it keeps the terminal, keys work.
TEST(RealTerminalTest, StopWithoutAShellKeepsTheTerminal) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start(TmuxSession::kPidThenProgram));
  ASSERT_TRUE(Shows(session, LoadScreen("start.txt")));
  const pid_t program = session.ProgramPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGTSTP), 0);
  session.SendKeys({"NPage"});
  const GoldenScreen second = LoadScreen("second.txt");
  EXPECT_TRUE(Shows(session, second)) << DiffGlyphs(second, session.Rows());
  EXPECT_FALSE(session.Cursor().visible);
  EXPECT_EQ(session.PaneFormat("#{keypad_flag}"), "1");
}

// Every signal that ends the process by default gives the terminal back:
// SIGTERM, the one a system sends at shutdown, and others the program does
// not expect.
TEST(RealTerminalTest, EndingSignalsGiveTheTerminalBack) {
  for (const int signal_number : {SIGTERM, SIGUSR1, SIGALRM, SIGXCPU}) {
    SCOPED_TRACE(signal_number);
    TmuxSession session;
    session.WriteListFile(kThreeEntries);
    ASSERT_TRUE(session.Start(TmuxSession::kPidThenProgram));
    ASSERT_TRUE(session.WaitForText("Aktuelle Präsentation:"));
    ASSERT_FALSE(session.Cursor().visible);
    const pid_t program = session.ProgramPid();
    ASSERT_GT(program, 0);
    ExpectEndedBySignalAndTerminalAsFound(session, program, signal_number);
  }
}

// Ended while a command has the terminal as its foreground job: the
// program takes it back before it gives it back as found, and the batch
// file goes (SIGHUP: the terminal closed during a talk).
// tmux starts its panes with SIGTTOU ignored, which would let a process in
// the background set the terminal's modes: here it has its default, as
// under a terminal's own shell.
TEST(RealTerminalTest, EndingSignalDuringACommandGivesTheTerminalBack) {
  const std::string kProgramWithDefaultSignals =
      "echo $$ > pid; exec perl -e '$SIG{TTOU} = $SIG{TTIN} = q(DEFAULT); "
      "exec @ARGV' \"$FOLIENREIHE\"";
  for (const int signal_number : {SIGTERM, SIGHUP, SIGUSR1}) {
    SCOPED_TRACE(signal_number);
    TmuxSession session;
    std::vector<std::string> entries = kThreeEntries;
    entries[0] = "touch laeuft; sleep 5";
    session.WriteListFile(entries);
    ASSERT_TRUE(session.Start(kProgramWithDefaultSignals));
    ASSERT_TRUE(session.WaitForText("Aktuelle Präsentation:"));
    const pid_t program = session.ProgramPid();
    ASSERT_GT(program, 0);
    session.SendText(".");
    ASSERT_TRUE(session.WaitUntil(
        [&] { return session.ReadFile("laeuft").has_value(); }));
    ExpectEndedBySignalAndTerminalAsFound(session, program, signal_number);
    EXPECT_FALSE(session.ReadFile(session.TempDirectory() / "~zeig_pr.bat"));
  }
}

// Standard output a pipe whose reader has gone: the write that follows a
// key ends the process by SIGPIPE, and the terminal that gave the keys is
// as it was.
TEST(RealTerminalTest, BrokenPipeGivesTheTerminalBack) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start(
      "{ \"$FOLIENREIHE\"; echo $? > status.txt; } | head -c 1 >/dev/null"));
  ASSERT_TRUE(session.WaitUntil([&] {
    if (session.ReadFile("status.txt").has_value()) return true;
    session.SendKeys({"NPage"});
    return false;
  }));
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ReadFile("status.txt"),
            std::to_string(128 + SIGPIPE) + "\n");
  EXPECT_FALSE(session.SttyBefore().empty());
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

}  // namespace
