// A terminal description that is damaged or a trap: the program starts all
// the same, on its built-in defaults, and its keys work.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

// xterm's compiled entry as the system's database holds it.
std::string SystemXtermEntry() {
  for (const char* directory :
       {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::ifstream file(std::filesystem::path(directory) / "x" / "xterm",
                       std::ios::binary);
    if (file) return {std::istreambuf_iterator<char>(file), {}};
  }
  return {};
}

// Starts with TERM naming |name| in the session's own TERMINFO directory,
// then goes through the list, asks and quits.
void ExpectStartAndKeys(TmuxSession& session, const std::string& name) {
  session.SetEnvironment("TERM", name);
  session.SetEnvironment("TERMINFO",
                         (session.WorkDirectory() / "terminfo").string());
  session.WriteListFile(std::vector<std::string>{"eins", "zwei"});
  ASSERT_TRUE(session.Start());
  ExpectStatusSoon(session, "eins");
  session.SendBytes("\033[6~");
  ExpectStatusSoon(session, "zwei");
  session.SendBytes("\033[15~");
  ExpectStatusSoon(session, "Beenden?");
  session.SendText(".");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// One changed byte, the count of strings, made ncurses' reader abort.
TEST(TerminalDescriptionTest, CorruptEntryFoundThroughTerminfo) {
  std::string entry = SystemXtermEntry();
  ASSERT_GT(entry.size(), 12u) << "no xterm in the system's database";
  entry[8] = '\xfe';
  TmuxSession session;
  session.WriteFile("terminfo/x/xterm-kaputt", entry);
  ExpectStartAndKeys(session, "xterm-kaputt");
}

// Opening a FIFO waits for a writer that never comes.
TEST(TerminalDescriptionTest, FifoInTheEntrysPlace) {
  TmuxSession session;
  session.WriteFile("terminfo/x/placeholder", "");
  const std::filesystem::path fifo =
      session.WorkDirectory() / "terminfo" / "x" / "xterm-fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ExpectStartAndKeys(session, "xterm-fifo");
}

}  // namespace
