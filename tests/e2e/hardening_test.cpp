// The program in a real terminal under what an unlucky or hostile user
// gives it: standard descriptors closed at the start, a list file that is a
// FIFO or a device, and a paste far larger than any speaker types, under an
// address-space limit.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

const char kPrompt[] = "Beliebige Taste zum Fortsetzen drücken";
const char kPageDown[] = "\x1b[6~";

const std::vector<std::string> kThreeEntries = {
    "viewer /s %PWD%\\eins.pps",
    "viewer /s %PWD%\\zwei.pps",
    "viewer /s %PWD%\\drei.pps",
};

void ExpectTerminalAsFound(const TmuxSession& session) {
  EXPECT_FALSE(session.SttyBefore().empty());
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// The program's pid, written by the pane's shell before it became the
// program, once the program waits for input.
pid_t WaitingProgram(const TmuxSession& session) {
  session.WaitUntil([&] { return session.ReadFile("pid").has_value(); });
  const auto pid =
      static_cast<pid_t>(std::stol(session.ReadFile("pid").value_or("0")));
  const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
  session.WaitUntil([&] {
    std::ifstream file(wchan);
    std::string where;
    file >> where;
    return where.find("poll") != std::string::npos;
  });
  return pid;
}

// Without standard input the program ends as at the end of piped input,
// with the same screen; it neither waits nor beeps.
TEST(HardeningTest, ClosedStandardInputIsAnInputAtItsEnd) {
  std::vector<std::string> screens;
  for (const char* input : {"</dev/null", "<&-"}) {
    SCOPED_TRACE(input);
    TmuxSession session;
    session.WriteListFile(kThreeEntries);
    ASSERT_TRUE(session.Start(std::string("\"$FOLIENREIHE\" ") + input));
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    EXPECT_EQ(session.BellCount(), 0);
    ExpectTerminalAsFound(session);
    screens.push_back(session.Screen());
  }
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_NE(screens[1].find("eins.pps"), std::string::npos) << screens[1];
}

// Without standard output or standard error the keys work as ever, and the
// run ends normally.
TEST(HardeningTest, ClosedOutputOrErrorLeavesTheKeysWorking) {
  for (const char* redirection : {">&-", "2>&-", ">&- 2>&-"}) {
    SCOPED_TRACE(redirection);
    TmuxSession session;
    session.WriteListFile(kThreeEntries);
    ASSERT_TRUE(session.Start(
        std::string("echo $$ >pid; exec \"$FOLIENREIHE\" ") + redirection));
    WaitingProgram(session);
    session.SendKeys({"F5"});
    session.SendKeys({"."});
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    ExpectTerminalAsFound(session);
  }
}

// A FIFO without a writer used to block in open(), a link to /dev/zero to
// read for ever, both on a raw terminal with Ctrl+C off. Now the report
// comes at once, before anything of the screen is drawn.
TEST(HardeningTest, ListFileThatIsNoRegularFileIsRefused) {
  const struct {
    const char* name;
    void (*make)(const std::filesystem::path& list);
  } kCases[] = {
      {"FIFO",
       [](const std::filesystem::path& list) {
         ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
       }},
      {"link to /dev/zero",
       [](const std::filesystem::path& list) {
         std::filesystem::create_symlink("/dev/zero", list);
       }},
  };
  const std::regex report(
      "Pfad-/Datei-Zugriffsfehler in Modul FO_LOTS  an Adresse "
      "[0-9A-F]{4}:[0-9A-F]{4}");
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    TmuxSession session;
    test.make(session.WorkDirectory() / "inhalt.txt");
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.WaitUntil([&] { return session.Rows()[3] == kPrompt; }))
        << session.Screen();
    std::vector<std::string> rows = session.Rows();
    EXPECT_TRUE(std::regex_match(rows[1], report)) << rows[1];
    rows[1].clear();
    rows[3].clear();
    EXPECT_EQ(rows, std::vector<std::string>(TmuxSession::kRows))
        << session.Screen();
    // A key typed at the moment the prompt shows may still be thrown away.
    EXPECT_TRUE(session.StaysUnchanged(session.Screen()));
    session.SendKeys({"a"});
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 1);
    ExpectTerminalAsFound(session);
  }
}

// 1.3 MB pasted at once under a limit of 120 MB of address space used to
// end in std::bad_alloc and exit status 134, with no report: every key taken
// between two screen updates kept its output. Now every key is taken, in
// order, and the run ends normally.
TEST(HardeningTest, LargePasteUnderAnAddressSpaceLimitIsTakenWhole) {
  constexpr int kPageDowns = 325'001;  // 1.3 MB; entry 3 at the end
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer reserves more address space than any limit allows.
  const std::string limit;
#else
  const std::string limit = "ulimit -v 120000 && ";
#endif
  ASSERT_TRUE(session.Start(limit + "exec \"$FOLIENREIHE\""));
  ASSERT_TRUE(session.WaitForText("eins.pps"));
  std::string paste;
  for (int i = 0; i < kPageDowns; ++i) paste += kPageDown;
  ASSERT_TRUE(session.PasteBytes(paste));
  EXPECT_TRUE(session.WaitUntil(
      [&] {
        const std::vector<std::string> rows = session.Rows();
        return StatusText(rows).find("drei.pps") != std::string::npos;
      },
      std::chrono::seconds(60)))
      << session.Screen();
  EXPECT_TRUE(session.StaysUnchanged(session.Screen()));
  EXPECT_EQ(session.ExitStatus(), std::nullopt) << session.Screen();
  session.SendKeys({"F5"});
  session.SendKeys({"."});
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  ExpectTerminalAsFound(session);
}

}  // namespace
