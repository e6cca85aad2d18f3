// folienreihe.exe in Wine's console on a real terminal: the start screen,
// paging, the confirmation and the end, a failure report, entries started
// through Wine's own cmd.exe with the batch file it runs, and two launchers
// in one TEMP.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/walk.h"
#include "tests/e2e/wine/wine_session.h"

namespace {

const std::string kPlaying = "Präsentation wird abgespielt..";

// Whether a process of this machine has |name| (lower case) in its command
// line, whatever its letter case.
bool HostProcessRuns(const std::string& name) {
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc", error)) {
    // A process may end while it is looked at.
    std::FILE* file = std::fopen((entry.path() / "cmdline").c_str(), "rb");
    if (file == nullptr) continue;
    char buffer[4096];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    std::string command(buffer, got);
    for (char& c : command) {
      c = c == '\0' ? ' ' : static_cast<char>(std::tolower(c));
    }
    if (command.find(name) != std::string::npos) return true;
  }
  return false;
}

class WineTest : public testing::Test {
 protected:
  void StartWith(const std::string& list) {
    session_.WriteListFile(list);
    ASSERT_TRUE(StartUnderWine(session_));
  }

  void ExpectStatusSoon(const std::string& text) {
    ::ExpectStatusSoon(session_, text);
  }

  std::optional<std::string> TempFile(const std::string& name) const {
    return session_.ReadFile(session_.TempDirectory() / name);
  }

  // Starts the selected entry and waits until it has run and |next| is
  // selected.
  void StartSelectedAndWait(const std::string& next) {
    EXPECT_TRUE(::StartSelectedAndWait(session_, next)) << session_.Screen();
  }

  TmuxSession session_;
};

TEST_F(WineTest, StartScreenPagingWithWrapConfirmationAndEnd) {
  ASSERT_NO_FATAL_FAILURE(StartWith(kThreeTalks));
  ExpectGoldenSoon(session_, "start.txt");
  EXPECT_FALSE(session_.Cursor().visible);

  for (const WalkStep& step : kWalkRoundBothWays) {
    SCOPED_TRACE(std::string(step.key) + " to " + step.entry);
    session_.SendKeys({step.key});
    ExpectStatusSoon(step.entry);
  }

  // Other keys change nothing (their beep stays in Wine's console, which
  // does not pass the bell on); Ctrl+C is one of them and ends nothing.
  const std::string before = session_.Screen();
  for (const char* key : {"a", "C-c", "Enter", "F1"}) session_.SendKeys({key});
  ExpectScreenKept(session_, before);

  session_.SendKeys({"F5"});
  ExpectGoldenSoon(session_, "confirm.txt");
  session_.SendKeys({"Escape"});
  ExpectStatusSoon("viewer /s %PWD%\\eins.pps");
  session_.SendKeys({"Escape"});
  ExpectStatusSoon("Beenden?");
  session_.SendKeys({"."});
  ASSERT_TRUE(session_.WaitForExit()) << session_.Screen();
  EXPECT_EQ(session_.ExitStatus(), 0);
  EXPECT_EQ(session_.Rows()[0], "Folienreihenschaltwerk beendet");
  for (std::size_t row = 1; row < 24; ++row) {
    EXPECT_EQ(session_.Rows()[row], "") << "row " << row + 1;
  }
}

// Wine's console holds the program alone, as a window of its own from a
// shortcut does: the report names the folder it looked in.
TEST_F(WineTest, MissingListFileIsReportedWithItsFolderPromptAndStatusOne) {
  ASSERT_TRUE(StartUnderWine(session_));
  const char kPrompt[] = "Beliebige Taste zum Fortsetzen drücken";
  ASSERT_TRUE(session_.WaitForText(kPrompt)) << session_.Screen();
  const std::regex report(
      "Datei nicht gefunden in Modul FO_LOTS  an Adresse "
      "[0-9A-F]{4}:[0-9A-F]{4}\ninhalt.txt wurde im Ordner ");
  EXPECT_TRUE(std::regex_search(session_.Screen(), report))
      << session_.Screen();
  EXPECT_NE(
      session_.Screen().find("Ordner " + WindowsPath(session_.WorkDirectory()) +
                             " gesucht\n\n" + kPrompt),
      std::string::npos)
      << session_.Screen();
  EXPECT_FALSE(session_.ExitStatus().has_value()) << "ended without a key";
  ASSERT_TRUE(PressUntilEnd(session_, "x"));
  EXPECT_EQ(session_.ExitStatus(), 1);
}

// Redirected output gets the report as code page 437 bytes with CR LF, and
// without a console on both sides there is no prompt.
TEST_F(WineTest, ReportOnRedirectedOutputWithoutPrompt) {
  ASSERT_TRUE(StartUnderWine(session_, WindowsPath(session_.TempDirectory()),
                             "", ">ausgabe.txt"));
  ASSERT_TRUE(session_.WaitForExit());
  EXPECT_EQ(session_.ExitStatus(), 1);
  const std::string output = session_.ReadFile("ausgabe.txt").value_or("");
  EXPECT_TRUE(std::regex_match(
      output, std::regex("\r\nDatei nicht gefunden in Modul FO_LOTS  an "
                         "Adresse [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
      << output;
}

TEST_F(WineTest, EntriesRunThroughCmdWithTheBatchFileInTemp) {
  const std::string temp = WindowsPath(session_.TempDirectory());
  const std::string work = WindowsPath(session_.WorkDirectory());
  // The first entry shows the batch file that runs it.
  // clang-format off
  ASSERT_NO_FATAL_FAILURE(StartWith(
      "type %TEMP%\\~zeig_pr.bat\r\n"
      "echo Ordner %PWD%\r\n"
      "dir /b %PWD%\\gibt-es-nicht\r\n"));
  // clang-format on
  ExpectStatusSoon("type %TEMP%\\~zeig_pr.bat");

  StartSelectedAndWait("echo Ordner %PWD%");
  EXPECT_EQ(TempFile("~OUT.TXT"), "@type %TEMP%\\~zeig_pr.bat >" + temp +
                                      "\\~OUT.TXT 2>" + temp +
                                      "\\~ERR.TXT\r\n");
  EXPECT_EQ(TempFile("~ERR.TXT"), "");
  EXPECT_FALSE(TempFile("~zeig_pr.bat").has_value()) << "batch file left";

  StartSelectedAndWait("dir /b %PWD%\\gibt-es-nicht");
  // cmd's echo keeps the blank in front of the redirection.
  EXPECT_EQ(TempFile("~OUT.TXT"), "Ordner " + work + "  \r\n");

  StartSelectedAndWait("type %TEMP%\\~zeig_pr.bat");
  EXPECT_NE(TempFile("~ERR.TXT").value_or(""), "");
  EXPECT_FALSE(TempFile("~zeig_pr.bat").has_value()) << "batch file left";
}

TEST_F(WineTest, TwoLaunchersInOneTemp) {
  const std::string in_use =
      "TEMP wird von einem anderen Folienreihenschaltwerk benutzt";
  // The first one's command runs until the test lets it go, however the
  // test ends.
  struct LetGo {
    const TmuxSession& session;
    ~LetGo() { session.WriteFile("weiter", ""); }
  } let_go{session_};
  // Beside the list, so that the entry fits the status line wherever the
  // tests were built.
  std::filesystem::copy_file(WINE_HELPER,
                             session_.WorkDirectory() / "helfer.exe");
  const std::string waits = "\"%PWD%\\helfer.exe\" wait \"%PWD%\\weiter\"";
  ASSERT_NO_FATAL_FAILURE(StartWith(waits + "\r\necho danach\r\n"));
  ExpectStatusSoon(waits);
  TmuxSession second;
  second.WriteListFile("echo zweiter\r\necho nochmal\r\n");
  WineStart beside;
  beside.temp = WindowsPath(session_.TempDirectory());
  beside.beside_a_running_program = true;
  ASSERT_TRUE(StartUnderWine(second, beside));
  ASSERT_TRUE(StatusSoon(second, "echo zweiter")) << second.Screen();

  session_.SendKeys({"."});
  ExpectStatusSoon(kPlaying);
  session_.WaitUntil([&] { return TempFile("~OUT.TXT") == "wartet\r\n"; });
  ASSERT_EQ(TempFile("~OUT.TXT"), "wartet\r\n");

  // The second touches nothing of the first and keeps its selection until
  // the next key, which then acts as ever.
  second.SendKeys({"."});
  EXPECT_TRUE(StatusSoon(second, in_use)) << second.Screen();
  EXPECT_EQ(TempFile("~OUT.TXT"), "wartet\r\n");
  EXPECT_TRUE(TempFile("~zeig_pr.bat").has_value());
  second.SendKeys({"NPage"});
  EXPECT_TRUE(StatusSoon(second, "echo nochmal")) << second.Screen();

  // The first ends its entry as ever; then the second may start.
  session_.WriteFile("weiter", "");
  ExpectStatusSoon("echo danach");
  second.SendKeys({"."});
  EXPECT_TRUE(StatusSoon(second, "echo zweiter")) << second.Screen();
  EXPECT_NE(TempFile("~OUT.TXT").value_or("").find("nochmal"),
            std::string::npos);
}

}  // namespace

namespace {

const std::regex ReportOf(const std::string& message) {
  return std::regex(message +
                    " in Modul FO_LOTS  an Adresse [0-9A-F]{4}:[0-9A-F]{4}");
}

class WineFailureTest : public WineTest {
 protected:
  // Starts the one entry and expects the report of |message| and its prompt.
  void ExpectReportOnStart(const std::string& message) {
    session_.SendKeys({"."});
    ASSERT_TRUE(session_.WaitForText("Beliebige Taste zum Fortsetzen"))
        << session_.Screen();
    EXPECT_TRUE(std::regex_search(session_.Screen(), ReportOf(message)))
        << session_.Screen();
    ASSERT_TRUE(PressUntilEnd(session_, "x"));
    EXPECT_EQ(session_.ExitStatus(), 1);
  }
};

TEST_F(WineFailureTest, TempThatDoesNotExist) {
  session_.WriteListFile("echo eins\r\n");
  ASSERT_TRUE(StartUnderWine(
      session_, WindowsPath(session_.TempDirectory() / "gibt-es-nicht")));
  ExpectStatusSoon("echo eins");
  ExpectReportOnStart("Pfad nicht gefunden");
}

// While a command runs the console is its own: Ctrl+C ends the command,
// not the program. No cursor stands in the launcher meanwhile, where a
// viewer's window would leave it in sight.
TEST_F(WineTest, CtrlCWhileACommandRunsEndsOnlyTheCommand) {
  // A command that says when it runs: a Ctrl+C that came while a program
  // is still being loaded could miss it (as it can miss ping, whose output
  // to a file waits in its buffer until it ends).
  std::filesystem::copy_file(WINE_HELPER,
                             session_.WorkDirectory() / "helfer.exe");
  const std::string waits = "\"%PWD%\\helfer.exe\" wait \"%PWD%\\weiter\"";
  ASSERT_NO_FATAL_FAILURE(StartWith(waits + "\r\necho zwei\r\n"));
  ExpectStatusSoon(waits);
  session_.SendKeys({"."});
  ExpectStatusSoon(kPlaying);
  ASSERT_TRUE(
      session_.WaitUntil([&] { return TempFile("~OUT.TXT") == "wartet\r\n"; }));
  EXPECT_FALSE(session_.Cursor().visible) << "a cursor while the command runs";
  session_.SendKeys({"C-c"});
  ExpectStatusSoon("echo zwei");
  EXPECT_FALSE(session_.Cursor().visible);
  // The program goes on taking keys, and nothing of the command is left.
  session_.SendKeys({"NPage"});
  ExpectStatusSoon(waits);
  EXPECT_TRUE(session_.WaitUntil([] {
    return !HostProcessRuns("helfer.exe wait");
  })) << "the command outlived its Ctrl+C";
}

// A directory name is outside input: what cmd would read as a second
// command or a variable in it stays part of the name.
TEST_F(WineTest, DirectoryNameWithCmdsSpecialCharactersRunsNothing) {
  const std::string name = "Fo%PATH%&echo gehackt";
  session_.WriteFile(name + "/inhalt.txt", "echo %PWD%\r\n");
  ASSERT_TRUE(
      StartUnderWine(session_, WindowsPath(session_.TempDirectory()), name));
  ExpectStatusSoon("echo %PWD%");
  StartSelectedAndWait("echo %PWD%");
  EXPECT_EQ(TempFile("~OUT.TXT"),
            WindowsPath(session_.WorkDirectory() / name) + "  \r\n");
}

// A directory whose long name code page 437 cannot hold is given by its
// short name, which still names it.
TEST_F(WineTest, DirectoryOutsideTheCodePageGoesByItsShortName) {
  const std::string name = "Kosten €";
  session_.WriteFile(name + "/inhalt.txt", "type %PWD%\\datei.txt\r\n");
  session_.WriteFile(name + "/datei.txt", "drin\r\n");
  ASSERT_TRUE(
      StartUnderWine(session_, WindowsPath(session_.TempDirectory()), name));
  ExpectStatusSoon("type %PWD%\\datei.txt");
  StartSelectedAndWait("type %PWD%\\datei.txt");
  EXPECT_EQ(TempFile("~OUT.TXT"), "drin\r\n");
  EXPECT_EQ(TempFile("~ERR.TXT"), "");
}

// A second name of someone's file in the batch file's place. (A symbolic
// link of the host is no reparse point to Wine's Win32 side, so the link
// case of Windows itself cannot be shown here.)
TEST_F(WineFailureTest, HardLinkInTheBatchFilesPlaceIsRefused) {
  session_.WriteFile("opfer.txt", "bleibt\r\n");
  std::filesystem::create_hard_link(session_.WorkDirectory() / "opfer.txt",
                                    session_.TempDirectory() / "~zeig_pr.bat");
  ASSERT_NO_FATAL_FAILURE(StartWith("echo eins\r\n"));
  ExpectStatusSoon("echo eins");
  ExpectReportOnStart("Pfad-/Datei-Zugriffsfehler");
  EXPECT_EQ(session_.ReadFile("opfer.txt"), "bleibt\r\n");
}

// Today's Notepad saves UTF-8 with a byte order mark; cmd reads the batch
// file in code page 437.
TEST_F(WineTest, EntryNamingAFileWithUmlautsRunsThroughCmd) {
  session_.WriteFile("Grüße.txt", "hallo\r\n");
  ASSERT_NO_FATAL_FAILURE(StartWith("\xEF\xBB\xBFtype %PWD%\\Grüße.txt\r\n"));
  // The screen shows the characters; the byte order mark is no entry's.
  ExpectStatusSoon("type %PWD%\\Grüße.txt");
  StartSelectedAndWait("type %PWD%\\Grüße.txt");
  EXPECT_EQ(TempFile("~OUT.TXT"), "hallo\r\n");
  EXPECT_EQ(TempFile("~ERR.TXT"), "");
}

}  // namespace
