// Ends by failure in a real terminal: the report line over what the terminal
// showed, the key prompt only when both standard handles are the terminal,
// the report alone on redirected output, the failed directory query, and
// exit status 1 with the terminal as it was found on every road.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

const char kPrompt[] = "Beliebige Taste zum Fortsetzen drücken";

// The report line of |message|; the code position is the build's own.
std::regex ReportLine(const std::string& message) {
  return std::regex(message +
                    " in Modul FO_LOTS  an Adresse [0-9A-F]{4}:[0-9A-F]{4}");
}

// The command ended with the status that tells a failure from a normal end
// (1, not 0) and left the terminal settings as it found them.
void ExpectCleanEnd(const TmuxSession& session) {
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_FALSE(session.SttyBefore().empty());
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

TEST(FailureTest, MissingListOnTerminalPromptsAndWaitsForKey) {
  TmuxSession session;
  // Something on the screen first: the report follows it, after a line end.
  ASSERT_TRUE(session.Start(std::string("printf vorher; ") +
                            TmuxSession::kPidThenProgram));
  ASSERT_TRUE(session.WaitUntil([&] { return session.Rows()[3] == kPrompt; }))
      << session.Screen();
  const std::vector<std::string> rows = session.Rows();
  EXPECT_EQ(rows[0], "vorher");
  EXPECT_TRUE(std::regex_match(rows[1], ReportLine("Datei nicht gefunden")))
      << rows[1];
  EXPECT_EQ(rows[2], "");

  const std::string waiting = session.Screen();
  EXPECT_TRUE(session.WaitForKeyWait()) << "ended without a key";
  EXPECT_EQ(session.ExitStatus(), std::nullopt) << "ended without a key";

  session.SendKeys({"a"});
  ExpectCleanEnd(session);
  EXPECT_EQ(session.Screen(), waiting);
  const TerminalCursor cursor = session.Cursor();
  EXPECT_EQ(cursor.row, 5);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_TRUE(cursor.visible);
}

TEST(FailureTest, InputNotTerminalReportsWithoutPrompt) {
  TmuxSession session;
  ASSERT_TRUE(session.Start("\"$FOLIENREIHE\" </dev/null"));
  ExpectCleanEnd(session);
  const std::vector<std::string> rows = session.Rows();
  EXPECT_EQ(rows[0], "");
  EXPECT_TRUE(std::regex_match(rows[1], ReportLine("Datei nicht gefunden")))
      << rows[1];
  EXPECT_EQ(session.Screen().find(kPrompt), std::string::npos)
      << session.Screen();
}

// With standard output in a file the file holds the report alone; nothing
// is shown and nothing waits for a key.
TEST(FailureTest, ReportsIntoRedirectedOutput) {
  const struct {
    const char* name;
    const char* command;  // before "$FOLIENREIHE" >"$w/out.txt"
    bool list_is_directory;
    std::string output;  // regular expression
  } kCases[] = {
      {"list file missing", "", false,
       "\r\nDatei nicht gefunden in Modul FO_LOTS  an Adresse "
       "[0-9A-F]{4}:[0-9A-F]{4}\r\n"},
      {"list file a directory", "", true,
       "\r\nPfad-/Datei-Zugriffsfehler in Modul FO_LOTS  an Adresse "
       "[0-9A-F]{4}:[0-9A-F]{4}\r\n"},
      {"current directory removed", "mkdir d && cd d && rmdir \"$w/d\" && ",
       false, "Fehler beim Pfad ermitteln:  3 \r\n"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    TmuxSession session;
    if (test.list_is_directory) {
      std::filesystem::create_directory(session.WorkDirectory() / "inhalt.txt");
    }
    ASSERT_TRUE(session.Start(std::string("w=$(pwd); ") + test.command +
                              "exec \"$FOLIENREIHE\" >\"$w/out.txt\""));
    ExpectCleanEnd(session);
    const std::string output = session.ReadFile("out.txt").value_or("");
    EXPECT_TRUE(std::regex_match(output, std::regex(test.output)))
        << testing::PrintToString(output);
    EXPECT_EQ(session.Screen(), std::string(TmuxSession::kRows, '\n'));
  }
}

// The directory query's own one-line message, written where the cursor
// stands, before anything of the screen is drawn.
TEST(FailureTest, RemovedWorkingDirectoryOnTerminal) {
  TmuxSession session;
  ASSERT_TRUE(session.Start(
      "w=$(pwd); mkdir d && cd d && rmdir \"$w/d\" && exec \"$FOLIENREIHE\""));
  ExpectCleanEnd(session);
  ExpectOneLineAndCursorBelow(session, "Fehler beim Pfad ermitteln:  3");
}

}  // namespace
