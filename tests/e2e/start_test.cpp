// Starting entries in a real terminal: the status while the command runs,
// the terminal handed to the command as its foreground job and taken back,
// keys typed meanwhile, Ctrl+C, what the command leaves behind, and the
// files the command leaves in TEMP.
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

const std::string kPlaying = "Präsentation wird abgespielt..";

// Waits in the command until the test creates the file "weiter", so that
// nothing depends on how fast the machine is.
const std::string kWaitForRelease = "while [ ! -e weiter ]; do sleep 0.1; done";

class StartTest : public testing::Test {
 protected:
  void StartWith(const std::vector<std::string>& entries) {
    session_.WriteListFile(entries);
    ASSERT_TRUE(session_.Start());
    ExpectStatusSoon(entries.front());
  }

  // The text of the status line, row 11.
  std::string Status() const { return StatusText(session_.Rows()); }

  void ExpectStatusSoon(const std::string& text) {
    ::ExpectStatusSoon(session_, text);
  }

  // Presses the full stop and waits until the command runs.
  void StartSelected() {
    session_.SendText(".");
    ExpectStatusSoon(kPlaying);
  }

  std::optional<std::string> TempFile(const std::string& name) const {
    return session_.ReadFile(session_.TempDirectory() / name);
  }

  TmuxSession session_;
};

TEST_F(StartTest, RunsTheEntryAndSelectsTheNext) {
  StartWith({"stty -a; " + kWaitForRelease + "; ls gibt-es-nicht", "echo zwei",
             "echo drei"});
  StartSelected();
  // Centred in columns 3 to 78: 23 blanks, then 30 cells in light green.
  EXPECT_EQ(session_.Colours()[10].substr(25, 30), std::string(30, 'a'))
      << session_.ScreenWithColours();
  // Once the command runs (its stty has written), no cursor stands in the
  // launcher, where a viewer's window would leave it in sight.
  EXPECT_TRUE(session_.WaitUntil(
      [&] { return !TempFile("~OUT.TXT").value_or("").empty(); }));
  EXPECT_FALSE(session_.Cursor().visible) << "a cursor while the command runs";
  EXPECT_TRUE(TempFile("~zeig_pr.bat").has_value());

  // Keys typed meanwhile, ended by Enter so that the waiting line counts
  // as input: they have arrived before the command is released, and the
  // terminal did not echo them.
  const std::string playing = session_.Screen();
  session_.SendKeys({"NPage", "NPage", "x", "Enter"});
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.PendingInput() > 0; }));
  EXPECT_EQ(session_.Screen(), playing);
  session_.WriteFile("weiter", "");

  ExpectStatusSoon("echo zwei");
  // The keys typed meanwhile were thrown away before this screen: a key
  // sent now is the first the selection sees.
  ExpectScreenKept(session_, session_.Screen());
  EXPECT_EQ(session_.Rows()[11], "");
  EXPECT_EQ(Status(), "echo zwei");
  EXPECT_EQ(session_.Colours()[10].substr(2, 76), std::string(76, '7'));
  EXPECT_FALSE(session_.Cursor().visible);

  // What the command saw of the terminal: its normal state, without echo.
  std::istringstream settings(TempFile("~OUT.TXT").value_or(""));
  const std::set<std::string> words{
      std::istream_iterator<std::string>(settings),
      std::istream_iterator<std::string>()};
  for (const char* flag : {"icanon", "isig", "-echo"}) {
    EXPECT_EQ(words.count(flag), 1u) << flag;
  }
  EXPECT_NE(TempFile("~ERR.TXT").value_or("").find("gibt-es-nicht"),
            std::string::npos);
  EXPECT_FALSE(TempFile("~zeig_pr.bat").has_value());
}

// A lone Esc becomes a key only once no byte has followed it for a moment;
// typed while the command runs, it is still one of the keys thrown away.
TEST_F(StartTest, LoneEscTypedMeanwhileIsDiscardedToo) {
  // Without canonical input the lone byte counts as waiting input at once.
  StartWith({"stty -icanon; " + kWaitForRelease, "echo zwei"});
  StartSelected();
  session_.SendKeys({"Escape"});
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.PendingInput() > 0; }));
  session_.WriteFile("weiter", "");
  ExpectStatusSoon("echo zwei");
  // An Esc kept past the start would still become a key, alone once its
  // pause is over or together with the first F5 here: either way the
  // screen would not come back.
  ExpectScreenKept(session_, session_.Screen());
  EXPECT_EQ(Status(), "echo zwei");
}

TEST_F(StartTest, CommandTakesTheTerminalAndGivesItBack) {
  ASSERT_TRUE(ExpectProgramInstalled("less", "less"));
  session_.WriteFile("README.txt", "Zeile eins\nZeile zwei\n");
  StartWith({"less %PWD%\\README.txt 1>/dev/tty", "echo zwei", "echo drei"});
  session_.SendText(".");
  ASSERT_TRUE(session_.WaitForText("Zeile zwei")) << session_.Screen();
  session_.SendKeys({"q"});
  ExpectStatusSoon("echo zwei");
  EXPECT_FALSE(session_.Cursor().visible);

  // The screen is the program's own again: leaving the entry and coming
  // back draws it the same, and the keys work.
  const std::string back = session_.Screen();
  session_.SendKeys({"NPage"});
  ExpectStatusSoon("echo drei");
  session_.SendKeys({"PPage"});
  ExpectStatusSoon("echo zwei");
  EXPECT_EQ(session_.Screen(), back);
  EXPECT_EQ(TempFile("~ERR.TXT"), "");
}

TEST_F(StartTest, CtrlCEndsTheCommandOnly) {
  StartWith({"touch laeuft; " + kWaitForRelease, "echo zwei"});
  StartSelected();
  ASSERT_TRUE(session_.WaitUntil(
      [&] { return session_.ReadFile("laeuft").has_value(); }));
  session_.SendKeys({"C-c"});
  ExpectStatusSoon("echo zwei");
  EXPECT_EQ(session_.Screen().find("^C"), std::string::npos);  // no echo
  EXPECT_FALSE(session_.ExitStatus().has_value());
  EXPECT_FALSE(TempFile("~zeig_pr.bat").has_value());
  session_.SendKeys({"NPage"});
  ExpectStatusSoon("touch laeuft; " + kWaitForRelease);
}

// The fields of /proc/PID/stat after the command name: state, parent,
// process group, session, terminal, the terminal's foreground group.
std::vector<long> StatFields(const std::string& stat) {
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string state;
  std::vector<long> numbers;
  fields >> state;
  for (long number; numbers.size() < 5 && fields >> number;) {
    numbers.push_back(number);
  }
  return numbers;
}

// As a shell runs a job: the command's shell leads a process group of its
// own, which is the terminal's foreground; the program's group is in front
// again afterwards.
TEST_F(StartTest, CommandRunsAsTheTerminalsForegroundJob) {
  session_.WriteListFile(std::vector<std::string>{
      "cat /proc/$$/stat >befehl.txt; echo $$ >>befehl.txt", "echo zwei"});
  ASSERT_TRUE(session_.Start("echo $$ >programm.txt; exec \"$FOLIENREIHE\""));
  ExpectStatusSoon("cat /proc/$$/stat >befehl.txt; echo $$ >>befehl.txt");
  const long program = std::stol(session_.ReadFile("programm.txt").value());
  session_.SendText(".");
  ExpectStatusSoon("echo zwei");
  std::istringstream written(session_.ReadFile("befehl.txt").value_or(""));
  std::string stat;
  long command = 0;
  std::getline(written, stat);
  written >> command;
  const std::vector<long> during = StatFields(stat);
  ASSERT_EQ(during.size(), 5u) << stat;
  EXPECT_EQ(during[0], program);  // its parent, the program
  EXPECT_EQ(during[1], command);  // a group of its own
  EXPECT_EQ(during[4], command);  // in front
  const std::vector<long> after =
      StatFields(session_.ReadFile("/proc/" + std::to_string(program) + "/stat")
                     .value_or(""));
  ASSERT_EQ(after.size(), 5u);
  EXPECT_NE(after[1], command);
  EXPECT_EQ(after[4], after[1]);  // the program's group in front again
}

// A reader of the terminal that the command leaves behind (here one that
// waits for a key of its own, as a shell's read does) is in the background
// once the command has ended: every key is the program's.
TEST_F(StartTest, WhatTheCommandLeavesBehindGetsNoKey) {
  ASSERT_TRUE(ExpectProgramInstalled("bash", "bash"));
  // A read that fails (the terminal's answer to the program's own question
  // after a command can wake it, and a reader in the background gets an
  // error for it) is tried again: the reader stays until a key or the end.
  session_.WriteFile("leser.sh",
                     "echo $$ >b\n"
                     "while [ $SECONDS -lt 30 ]; do\n"
                     "  read -rsn1 -t30 k </dev/tty 2>/dev/null && break\n"
                     "  sleep 0.05\n"
                     "done\n"
                     "echo -n \"$k\" >g\n");
  StartWith({"bash leser.sh &", "echo zwei", "echo drei"});
  session_.SendText(".");
  ExpectStatusSoon("echo zwei");
  // Once it waits on the terminal, a key would reach it if it could.
  ASSERT_TRUE(session_.WaitUntil([&] {
    const std::string pid = session_.ReadFile("b").value_or("");
    return pid.ends_with('\n') && WaitsForInput(std::stoi(pid));
  })) << "the reader does not wait: "
      << session_.ReadFile("b").value_or("no pid");
  const char* const kCycle[] = {"echo drei", "bash leser.sh", "echo zwei"};
  for (int press = 0; press < 6; ++press) {
    SCOPED_TRACE(press);
    session_.SendKeys({"NPage"});
    const std::string want = kCycle[press % 3];
    ASSERT_TRUE(session_.WaitUntil([&] {
      return Status().rfind(want, 0) == 0;
    })) << session_.Screen();
  }
  EXPECT_EQ(session_.ReadFile("g").value_or(""), "");
}

TEST_F(StartTest, DemoList) {
  session_.WriteListFile(SourceFile("examples/demo/inhalt.txt"));
  session_.WriteFile("README.txt", SourceFile("examples/demo/README.txt"));
  ASSERT_TRUE(session_.Start());
  ExpectStatusSoon("echo Hallo aus %PWD%");
  session_.SendText(".");
  ExpectStatusSoon("ls gibt-es-nicht");
  EXPECT_EQ(TempFile("~OUT.TXT"),
            "Hallo aus " + session_.WorkDirectory().string() + "\n");
  session_.SendText(".");
  ExpectStatusSoon("sleep 2");
  EXPECT_NE(TempFile("~ERR.TXT").value_or("").find("gibt-es-nicht"),
            std::string::npos);
}

}  // namespace
