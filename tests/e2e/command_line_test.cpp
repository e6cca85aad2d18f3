// The options in a real terminal: what they write, their exit status, and
// that none of them draws the screen or runs an entry; --check on a good
// and on a faulty list.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

// Runs the program with |arguments| in a session holding |entries| and
// waits for its end.
void RunWith(TmuxSession& session, const std::string& arguments) {
  ASSERT_TRUE(session.Start("\"$FOLIENREIHE\" " + arguments));
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
}

TEST(CommandLineTest, OptionsAnswerWithoutTheScreen) {
  const struct {
    const char* arguments;
    int status;
    const char* first_line;
  } kCases[] = {
      {"--help", 0, "Aufruf: folienreihe [--check | --help | --version]"},
      {"-h", 0, "Aufruf: folienreihe [--check | --help | --version]"},
      {"--version", 0, "folienreihe (Folienreihenschaltwerk) "},
      {"--hlep", 2,
       "folienreihe: unbekannte Option »--hlep« (Hilfe: »folienreihe "
       "--help«)"},
      {"vortrag.pdf", 2,
       "folienreihe: unbekanntes Argument »vortrag.pdf« (Hilfe: »folienreihe "
       "--help«)"},
      {"-- --check", 2,
       "folienreihe: unbekanntes Argument »--check« (Hilfe: »folienreihe "
       "--help«)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    TmuxSession session;
    session.WriteListFile(std::vector<std::string>{"touch gelaufen"});
    RunWith(session, c.arguments);
    EXPECT_EQ(session.ExitStatus(), c.status);
    const std::vector<std::string> rows = session.Rows();
    EXPECT_EQ(rows[0].rfind(c.first_line, 0), 0u) << session.Screen();
    EXPECT_EQ(session.Screen().find("Aktuelle Präsentation"),
              std::string::npos);
    EXPECT_FALSE(session.ReadFile("gelaufen"));
    // The terminal's modes are as the shell had them.
    EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  }
}

TEST(CommandLineTest, CheckOfAGoodList) {
  TmuxSession session;
  session.WriteFile("vortrag.pdf", "%PDF");
  session.WriteListFile(std::vector<std::string>{
      R"(cat "%PWD%\vortrag.pdf")", R"(ls %PWD% >"%PWD%\liste.txt")"});
  RunWith(session, "--check");
  EXPECT_EQ(session.ExitStatus(), 0);
  const std::vector<std::string> rows = session.Rows();
  EXPECT_EQ(rows[0], "Eintrag 1: in Ordnung");
  EXPECT_EQ(rows[1], "Eintrag 2: in Ordnung");
  EXPECT_EQ(rows[2], "TEMP: " + session.TempDirectory().string());
  EXPECT_EQ(rows[3], "Alles in Ordnung.");
  EXPECT_FALSE(session.ReadFile("liste.txt")) << "nothing runs";
}

TEST(CommandLineTest, CheckOfAListWithATypo) {
  TmuxSession session;
  session.WriteFile("vortrag.pdf", "%PDF");
  session.WriteListFile(std::vector<std::string>{R"(cta "%PWD%\vortrag.pdf")",
                                                 R"(cat "%PWD%\vortrg.pdf")"});
  RunWith(session, "--check");
  EXPECT_EQ(session.ExitStatus(), 1);
  // A long path wraps at the terminal's edge: the rows read as one text.
  std::string text;
  for (const std::string& row : session.Rows()) {
    text += row.size() == 80 ? row : row + "\n";
  }
  // clang-format off
  EXPECT_EQ(text.rfind(
                "Eintrag 1: Programm nicht gefunden: cta\n"
                "Eintrag 2: Datei oder Ordner nicht gefunden: " +
                    (session.WorkDirectory() / "vortrg.pdf").string() + "\n" +
                    "TEMP: " + session.TempDirectory().string() + "\n" +
                    "Nicht in Ordnung.\n",
                0),
            0u)
      << text;
  // clang-format on
}

// A full disk, a closed standard output, a pipe whose reader has gone: one
// line on standard error and exit status 1, never a check unread that a
// script takes for a good one.
TEST(CommandLineTest, OutputThatCannotBeWritten) {
  const struct {
    const char* command;
    const char* line;
  } kCases[] = {
      {"\"$FOLIENREIHE\" --help >/dev/full",
       "folienreihe: Ausgabe nicht geschrieben: Datenträger voll"},
      {"\"$FOLIENREIHE\" --check >/dev/full",
       "folienreihe: Ausgabe nicht geschrieben: Datenträger voll"},
      {"\"$FOLIENREIHE\" --version >&-",
       "folienreihe: Ausgabe nicht geschrieben: Ausgabe geschlossen"},
      // bash gives it a pipe whose reading end has already closed.
      {"bash -c 'exec 3> >(exit 0); wait $!; exec \"$FOLIENREIHE\" --check "
       ">&3 3>&-'",
       "folienreihe: Ausgabe nicht geschrieben: Ausgabe geschlossen"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    TmuxSession session;
    session.WriteListFile(std::vector<std::string>{"echo eins"});
    ASSERT_TRUE(session.Start(c.command));
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 1);
    EXPECT_EQ(session.Rows()[0], c.line) << session.Screen();
    EXPECT_EQ(session.Rows()[1], "") << session.Screen();
  }
}

}  // namespace
