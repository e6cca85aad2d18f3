// The options of folienreihe.exe as a Windows user gives them: /? for the
// help, arguments shown as they were typed, output into a file or a pipe
// in UTF-8 (what Notepad reads), and output that cannot be written.
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/wine/wine_session.h"

namespace {

// Starts folienreihe.exe with |arguments| (sh words and redirections) and
// waits for its end.
void RunWith(TmuxSession& session, const std::string& arguments,
             const std::string& launcher = "wine") {
  WineStart start;
  start.temp = WindowsPath(session.TempDirectory());
  start.arguments = arguments;
  start.launcher = launcher;
  ASSERT_TRUE(StartUnderWine(session, start));
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
}

TEST(WineOptionsTest, TheWindowsWay) {
  const struct {
    const char* arguments;
    int status;
    std::vector<std::string> parts;  // of the screen
  } kCases[] = {
      // The help tells the Windows rule of TEMP.
      {"'/?'",
       0,
       {"diese Hilfe zeigen (auch /?)", "Windows setzt TEMP selbst."}},
      // As typed, not as the ANSI code page's argv has it.
      {"Ääß",
       2,
       {"folienreihe: unbekanntes Argument »Ääß« (Hilfe: »folienreihe "
        "--help«)\n"}},
      {"--version",
       0,
       {"folienreihe (Folienreihenschaltwerk) ",
        "\nCopyright (C) 2009-2027 Projektteam Folienreihenschaltwerk\n"
        "Lizenz: MIT "}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    TmuxSession session;
    session.WriteListFile("echo eins\r\n");
    ASSERT_NO_FATAL_FAILURE(RunWith(session, c.arguments));
    EXPECT_EQ(session.ExitStatus(), c.status);
    for (const std::string& part : c.parts) {
      EXPECT_NE(session.Screen().find(part), std::string::npos)
          << part << "\n"
          << session.Screen();
    }
  }
}

// What Notepad and today's tools read: UTF-8 with CR LF, not code page 437
// ("Eintr\x84ge" would show as "Eintr„ge").
TEST(WineOptionsTest, OutputIntoAFileIsUtf8) {
  const struct {
    const char* arguments;
    const char* file;
    std::string part;
  } kCases[] = {
      {"'/?' >hilfe.txt", "hilfe.txt", "Präsentationen mit den Tasten\r\n"},
      {"--check >bericht.txt", "bericht.txt", "Jürgen\r\n"},
      {"Ääß 2>fehler.txt", "fehler.txt", "»Ääß«"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    TmuxSession session;
    session.WriteListFile("echo eins\r\n");
    std::filesystem::create_directories(session.TempDirectory() / "Jürgen");
    WineStart start;
    start.temp = WindowsPath(session.TempDirectory() / "Jürgen");
    start.arguments = c.arguments;
    ASSERT_TRUE(StartUnderWine(session, start));
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    const std::string text = session.ReadFile(c.file).value_or("");
    // The byte order mark by which Notepad knows UTF-8.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF")) << text;
    EXPECT_NE(text.find(c.part), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << text;
  }
}

// A full disk, a closed standard output, a pipe whose reader has gone: one
// line on standard error and exit status 1, never "all is well" unread.
TEST(WineOptionsTest, OutputThatCannotBeWritten) {
  // bash gives the program a pipe whose reading end has already closed.
  const std::string into_closed_pipe =
      "bash -c 'exec 3> >(exit 0); wait $!; exec wine \"$@\" >&3 3>&-' pipe";
  const struct {
    const char* arguments;
    std::string launcher;
    const char* line;
  } kCases[] = {
      {"--help >/dev/full", "wine",
       "folienreihe: Ausgabe nicht geschrieben: Datenträger voll"},
      {"--check >&-", "wine",
       "folienreihe: Ausgabe nicht geschrieben: Ausgabe geschlossen"},
      {"--version", into_closed_pipe,
       "folienreihe: Ausgabe nicht geschrieben: Ausgabe geschlossen"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    TmuxSession session;
    session.WriteListFile("echo eins\r\n");
    ASSERT_NO_FATAL_FAILURE(RunWith(session, c.arguments, c.launcher));
    EXPECT_EQ(session.ExitStatus(), 1);
    EXPECT_EQ(session.Rows()[0], c.line) << session.Screen();
    EXPECT_EQ(session.Rows()[1], "") << session.Screen();
  }
}

}  // namespace
