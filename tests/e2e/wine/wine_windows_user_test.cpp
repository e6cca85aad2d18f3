// folienreihe.exe as a German Windows user meets it: profile folders with
// umlauts, blanks and cmd's special characters in TEMP, a cmd.exe planted in
// the talk's folder, output files that cannot be written, a list saved as
// "Unicode", a failed directory query in a window of its own. TEMP and
// COMSPEC come from the prefix's registry, as Wine builds the environment.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/wine/wine_session.h"

namespace {

namespace fs = std::filesystem;

const char kPrompt[] = "Beliebige Taste zum Fortsetzen drücken";
const std::string kTypeFile = "type %PWD%\\datei.txt";

std::regex ReportOf(const std::string& message) {
  return std::regex(message +
                    " in Modul FO_LOTS  an Adresse [0-9A-F]{4}:[0-9A-F]{4}");
}

// The names in |folder|.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// |text| without the blanks that Wine's echo leaves in front of each line
// end (those in front of the redirections).
std::string WithoutBlanksBeforeLineEnds(std::string text) {
  return std::regex_replace(text, std::regex(" +\r\n"), "\r\n");
}

// Another Windows program that holds |file| open and shares no writing,
// for as long as it lives.
class HeldFile {
 public:
  HeldFile(const TmuxSession& session, const fs::path& file)
      : mark_(session.WorkDirectory() / "gehalten") {
    const std::string command = std::string("wine '") + WINE_HELPER +
                                "' hold '" + WindowsPath(file) + "' '" +
                                WindowsPath(mark_) + "' >/dev/null 2>&1";
    // Close-on-exec: a wineserver started later must not keep the pipe
    // open, or the helper would never see its end.
    pipe_ = ::popen(command.c_str(), "we");
    if (pipe_ != nullptr) {
      session.WaitUntil([this] { return fs::exists(mark_); });
    }
  }
  ~HeldFile() {
    if (pipe_ != nullptr) ::pclose(pipe_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool held() const { return pipe_ != nullptr && fs::exists(mark_); }

 private:
  fs::path mark_;
  std::FILE* pipe_ = nullptr;
};

class WineUserTest : public testing::Test {
 protected:
  void SetUp() override { session_.WriteFile("datei.txt", "drin\r\n"); }

  bool Start(const WineStart& start) { return StartUnderWine(session_, start); }

  WineStart WithTemp(const fs::path& temp) const {
    WineStart start;
    start.temp = WindowsPath(temp);
    return start;
  }

  bool StatusSoon(const std::string& text) const {
    return ::StatusSoon(session_, text);
  }

  // Starts the selected entry and waits until the next one is selected.
  void StartSelectedAndWait(const std::string& next) {
    EXPECT_TRUE(::StartSelectedAndWait(session_, next)) << session_.Screen();
  }

  // Starts the selected entry and expects the report of |message| with its
  // prompt; a key then ends the program with status 1.
  void ExpectReportOnStart(const std::string& message) {
    session_.SendKeys({"."});
    ASSERT_TRUE(session_.WaitForText(kPrompt)) << session_.Screen();
    EXPECT_TRUE(std::regex_search(session_.Screen(), ReportOf(message)))
        << session_.Screen();
    ASSERT_TRUE(PressUntilEnd(session_, "x"));
    EXPECT_EQ(session_.ExitStatus(), 1);
  }

  std::optional<std::string> Read(const fs::path& path) const {
    return session_.ReadFile(path);
  }

  TmuxSession session_;
};

// Each TEMP folder a German profile or a user's choice may bring. A folder
// that the program can name runs the entry with its output there and leaves
// nothing elsewhere; one that no other folder may stand in for is failure
// 76 before anything is written.
TEST_F(WineUserTest, TempFoldersOfGermanUsers) {
  const struct {
    const char* name;
    const char* temp;  // below the session's TEMP directory
    bool exists;
    std::vector<std::string> planted;  // folders beside it
    bool runs;
  } kCases[] = {
      // getenv would read it in code page 1252, whose ü (FCh) is code page
      // 437's ⁿ: the files would land in the folder beside it.
      {"umlaut", "Jürgen", true, {"Jⁿrgen"}, true},
      // cmd would cut the redirections at the blank: "Anna" appeared.
      {"blank", "Anna Maria", true, {}, true},
      {"cmd's operators", "A&B (x)^!y", true, {}, true},
      {"one percent sign", "100%sicher", true, {}, true},
      // Two percent signs: the command line names the short form.
      {"percent signs in a long name", "Ordner 100% und 50%", true, {}, true},
      // Not in code page 437: the short form is TEMP.
      {"outside the code page", "Łukasz", true, {}, true},
      // cmd would run Windows_NT\~zeig_pr.bat in its place.
      {"a variable", "%OS%", true, {"Windows_NT"}, false},
      {"outside the code page and missing", "Łukasz-fehlt", false, {}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TmuxSession session;
    session.WriteFile("datei.txt", "drin\r\n");
    session.WriteListFile(kTypeFile + "\r\n");
    const fs::path parent = session.TempDirectory();
    const fs::path temp = parent / c.temp;
    std::set<std::string> expected_names;
    if (c.exists) {
      fs::create_directories(temp);
      expected_names.insert(c.temp);
    }
    for (const std::string& planted : c.planted) {
      fs::create_directories(parent / planted);
      expected_names.insert(planted);
    }
    // What a planted batch file would leave if cmd ran it.
    if (!c.planted.empty()) {
      std::FILE* bat = std::fopen(
          (parent / c.planted.front() / "~zeig_pr.bat").c_str(), "wb");
      ASSERT_NE(bat, nullptr);
      std::fputs("@echo gehackt >canary.txt\r\n", bat);
      std::fclose(bat);
    }
    WineStart start;
    start.temp = WindowsPath(temp);
    ASSERT_TRUE(StartUnderWine(session, start));
    session.WaitUntil([&] { return StatusText(session.Rows()) == kTypeFile; });
    ASSERT_EQ(StatusText(session.Rows()), kTypeFile) << session.Screen();
    session.SendKeys({"."});
    if (c.runs) {
      session.WaitUntil([&] {
        return session.ReadFile(temp / "~OUT.TXT") == "drin\r\n" &&
               !fs::exists(temp / "~zeig_pr.bat");
      });
      EXPECT_EQ(session.ReadFile(temp / "~OUT.TXT"), "drin\r\n")
          << session.Screen();
      EXPECT_EQ(session.ReadFile(temp / "~ERR.TXT"), "");
      EXPECT_FALSE(fs::exists(temp / "~zeig_pr.bat")) << "batch file left";
      EXPECT_FALSE(session.ExitStatus().has_value()) << session.Screen();
    } else {
      ASSERT_TRUE(session.WaitForText(kPrompt)) << session.Screen();
      EXPECT_TRUE(
          std::regex_search(session.Screen(), ReportOf("Pfad nicht gefunden")))
          << session.Screen();
      if (c.exists) {
        EXPECT_EQ(NamesIn(temp), std::set<std::string>{});
      }
    }
    EXPECT_EQ(NamesIn(parent), expected_names);
    for (const std::string& planted : c.planted) {
      EXPECT_LE(NamesIn(parent / planted).size(), 1u) << planted;
    }
    EXPECT_FALSE(fs::exists(session.WorkDirectory() / "canary.txt"))
        << "a planted batch file ran";
  }
}

// The check says what is wrong with such a TEMP and runs nothing.
TEST_F(WineUserTest, CheckNamesATempNoOtherFolderMayStandInFor) {
  const struct {
    const char* temp;
    bool exists;
    const char* says;  // UTF-8, as written to a file
  } kCases[] = {
      {"%OS%", true,
       "%OS% hat Prozentzeichen, die cmd ersetzen würde, auch im kurzen "
       "Namen\r\n"},
      {"Łukasz-fehlt", false,
       "?ukasz-fehlt hat Zeichen, die in Codepage 437 oder in der Codepage "
       "der Konsole fehlen, und keinen kurzen Namen\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.temp);
    TmuxSession session;
    session.WriteListFile("echo eins\r\n");
    const fs::path temp = session.TempDirectory() / c.temp;
    if (c.exists) fs::create_directories(temp);
    WineStart start;
    start.temp = WindowsPath(temp);
    start.arguments = "--check >ausgabe.txt";
    ASSERT_TRUE(StartUnderWine(session, start));
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 1);
    const std::string output = session.ReadFile("ausgabe.txt").value_or("");
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    EXPECT_NE(output.find("Nicht in Ordnung."), std::string::npos) << output;
  }
}

// The check names each file of a start in TEMP that a start would refuse or
// could not open, and what to do about it.
TEST_F(WineUserTest, CheckNamesTheFilesOfAStartInTemp) {
  const fs::path temp = session_.TempDirectory();
  session_.WriteListFile("echo eins\r\n");
  fs::create_directory(temp / "~zeig_pr.lck");
  const fs::path batch = temp / "~zeig_pr.bat";
  std::ofstream(batch, std::ios::binary) << "@echo alt\r\n";
  fs::permissions(batch, fs::perms::owner_read | fs::perms::group_read |
                             fs::perms::others_read);
  const HeldFile holder(session_, temp / "~OUT.TXT");
  ASSERT_TRUE(holder.held()) << "the file is not held";
  WineStart start = WithTemp(temp);
  start.arguments = "--check >ausgabe.txt";
  start.beside_a_running_program = true;
  ASSERT_TRUE(Start(start));
  ASSERT_TRUE(session_.WaitForExit());
  EXPECT_EQ(session_.ExitStatus(), 1);
  // UTF-8, as written to a file.
  const std::string in_temp = "TEMP: " + WindowsPath(temp) + "\\";
  const std::string output = Read("ausgabe.txt").value_or("");
  // clang-format off
  for (const std::string& said : {
           in_temp + "~zeig_pr.lck ist ein Ordner; l\xc3\xb6schen oder TEMP "
                     "auf einen eigenen Ordner setzen\r\n",
           in_temp + "~zeig_pr.bat ist schreibgesch\xc3\xbctzt; l\xc3\xb6schen oder "
                     "TEMP auf einen eigenen Ordner setzen\r\n",
           in_temp + "~OUT.TXT ist von einem anderen Programm ohne "
                     "Schreibfreigabe ge\xc3\xb6" "ffnet; das Programm beenden "
                     "oder TEMP auf einen eigenen Ordner setzen\r\n",
           std::string("Nicht in Ordnung.\r\n")}) {
    EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;
  }
  fs::permissions(batch, fs::perms::owner_all);
  // clang-format on
}

// CreateProcess without a full path takes a cmd.exe from the program's
// folder or the current one first: with COMSPEC unset, or naming cmd.exe
// by no full path, the program runs the system's; quotes around a full path
// are no part of it. Changes the prefix's registry: needs the prefix to
// itself.
TEST_F(WineUserTest, PlantedCmdExeNeverRuns) {
  const RegistryVariable no_system_comspec(kSystemEnvironment, "ComSpec",
                                           std::nullopt);
  const struct {
    const char* name;
    std::optional<std::string> comspec;
  } kCases[] = {
      {"unset", std::nullopt},
      {"a bare name", "cmd.exe"},
      {"relative", ".\\cmd.exe"},
      {"quoted", "\"C:\\windows\\system32\\cmd.exe\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RegistryVariable comspec("HKCU\\Environment", "COMSPEC", c.comspec);
    TmuxSession session;
    session.WriteFile("datei.txt", "drin\r\n");
    // folienreihe.exe in the talk's folder, as the guide tells, and a
    // cmd.exe beside it.
    fs::copy_file(FOLIENREIHE_BINARY,
                  session.WorkDirectory() / "folienreihe.exe");
    fs::copy_file(WINE_HELPER, session.WorkDirectory() / "cmd.exe");
    session.WriteListFile(kTypeFile + "\r\n");
    WineStart start;
    start.temp = WindowsPath(session.TempDirectory());
    start.program = "folienreihe.exe";
    ASSERT_TRUE(StartUnderWine(session, start));
    ASSERT_TRUE(::StatusSoon(session, kTypeFile)) << session.Screen();
    session.SendKeys({"."});
    session.WaitUntil([&] {
      return session.ReadFile(session.TempDirectory() / "~OUT.TXT") ==
             "drin\r\n";
    });
    EXPECT_EQ(session.ReadFile(session.TempDirectory() / "~OUT.TXT"),
              "drin\r\n")
        << session.Screen();
    EXPECT_FALSE(fs::exists(session.WorkDirectory() / "canary.txt"))
        << session.ReadFile(session.WorkDirectory() / "canary.txt")
               .value_or("");
    EXPECT_FALSE(session.ExitStatus().has_value()) << session.Screen();
  }
}

// What reaches the interpreter that COMSPEC names: delayed expansion off,
// the batch file in a form that cmd does not expand. Changes the prefix's
// registry: needs the prefix to itself.
TEST_F(WineUserTest, TheCommandLineThatReachesTheInterpreter) {
  fs::copy_file(WINE_HELPER, session_.WorkDirectory() / "recorder.exe");
  const RegistryVariable comspec(
      "HKCU\\Environment", "COMSPEC",
      WindowsPath(session_.WorkDirectory() / "recorder.exe"));
  const fs::path temp = session_.TempDirectory() / "Ordner 100% und 50%";
  fs::create_directories(temp);
  session_.WriteListFile("echo eins\r\n");
  ASSERT_TRUE(Start(WithTemp(temp)));
  ASSERT_TRUE(StatusSoon("echo eins")) << session_.Screen();
  // The recorder runs no batch file: what it leaves is its canary.
  EXPECT_TRUE(::StartSelectedAndWait(session_, "echo eins", [&] {
    return fs::exists(session_.WorkDirectory() / "canary.txt");
  })) << session_.Screen();
  const std::string line =
      Read(session_.WorkDirectory() / "canary.txt").value_or("");
  EXPECT_TRUE(std::regex_match(
      line,
      std::regex("cmd /v:off /c \"\"Z:\\\\[^%\"]*\\\\~zeig_pr\\.bat\"\"")))
      << line;
  EXPECT_FALSE(fs::exists(temp / "~zeig_pr.bat")) << "batch file left";
}

// What cmd's redirection could not write is found first: "Zugriff
// verweigert." on the status line until the next key, the command not run,
// the selection kept and nothing else on the screen touched.
TEST_F(WineUserTest, OutputFilesThatCannotBeWritten) {
  const std::string kEntry = "copy %PWD%\\datei.txt %PWD%\\lief.txt";
  const struct {
    const char* name;
    bool folder;
    bool read_only;
    bool held;
  } kCases[] = {
      {"a folder", true, false, false},
      {"read-only", false, true, false},
      {"held by another program", false, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TmuxSession session;
    session.WriteFile("datei.txt", "drin\r\n");
    session.WriteListFile(kEntry + "\r\n");
    const fs::path out = session.TempDirectory() / "~OUT.TXT";
    std::optional<HeldFile> holder;
    if (c.folder) fs::create_directories(out);
    if (c.read_only) {
      std::ofstream(out, std::ios::binary) << "alt\r\n";
      // What Wine shows as the read-only attribute.
      fs::permissions(out, fs::perms::owner_read | fs::perms::group_read |
                               fs::perms::others_read);
    }
    WineStart start;
    start.temp = WindowsPath(session.TempDirectory());
    ASSERT_TRUE(StartUnderWine(session, start));
    session.WaitUntil([&] { return StatusText(session.Rows()) == kEntry; });
    ASSERT_EQ(StatusText(session.Rows()), kEntry) << session.Screen();
    // Once the program runs: the start waits for a wineserver without
    // programs.
    if (c.held) {
      holder.emplace(session, out);
      ASSERT_TRUE(holder->held()) << "the file is not held";
    }
    const std::vector<std::string> before = session.Rows();
    session.SendKeys({"."});
    EXPECT_TRUE(::StatusSoon(session, "Zugriff verweigert."))
        << session.Screen();
    const std::vector<std::string> after = session.Rows();
    for (std::size_t row = 0; row < after.size(); ++row) {
      if (row == 10) continue;
      EXPECT_EQ(after[row], before[row]) << "row " << row + 1;
    }
    session.SendKeys({"NPage"});
    EXPECT_TRUE(::StatusSoon(session, kEntry)) << session.Screen();
    EXPECT_FALSE(fs::exists(session.WorkDirectory() / "lief.txt"))
        << "the command ran";
    EXPECT_FALSE(fs::exists(session.TempDirectory() / "~zeig_pr.bat"));
    EXPECT_FALSE(session.ExitStatus().has_value());
    if (c.read_only) fs::permissions(out, fs::perms::owner_all);
  }
}

// Started by a double click, the console closes with the program: the line
// of a failed directory query waits for a key. (Under Wine a working
// directory that was removed before the start gives such a failure.)
TEST_F(WineUserTest, FailedDirectoryQueryInAConsoleOfItsOwnWaitsForAKey) {
  fs::create_directories(session_.WorkDirectory() / "weg");
  WineStart start = WithTemp(session_.TempDirectory());
  start.subdirectory = "weg";
  // What sh and Wine's loader say of the lost folder would go to the
  // terminal behind the console's back.
  start.before = "exec 2>/dev/null && rmdir \"$PWD\"";
  ASSERT_TRUE(Start(start));
  ASSERT_TRUE(session_.WaitForText(kPrompt)) << session_.Screen();
  EXPECT_TRUE(
      std::regex_search(session_.Screen(),
                        std::regex("Fehler beim Pfad ermitteln: +-?[0-9]+\n\n" +
                                   std::string(kPrompt))))
      << session_.Screen();
  EXPECT_FALSE(session_.ExitStatus().has_value()) << "ended without a key";
  ASSERT_TRUE(PressUntilEnd(session_, "x"));
  EXPECT_EQ(session_.ExitStatus(), 1);
}

// A list saved as "Unicode" by Notepad: each entry is its line, and the
// batch file holds that one line.
TEST_F(WineUserTest, ListSavedAsUtf16) {
  const std::string list = "type %TEMP%\\~zeig_pr.bat\r\necho zwei\r\n";
  std::string utf16 = "\xFF\xFE";
  for (const char c : list) {
    utf16 += c;
    utf16 += '\0';
  }
  session_.WriteListFile(utf16);
  ASSERT_TRUE(Start(WithTemp(session_.TempDirectory())));
  ASSERT_TRUE(StatusSoon("type %TEMP%\\~zeig_pr.bat")) << session_.Screen();
  StartSelectedAndWait("echo zwei");
  const std::string temp = WindowsPath(session_.TempDirectory());
  EXPECT_EQ(Read(session_.TempDirectory() / "~OUT.TXT"),
            "@type %TEMP%\\~zeig_pr.bat >" + temp + "\\~OUT.TXT 2>" + temp +
                "\\~ERR.TXT\r\n");
}

// A directory name is outside input: an unpaired % of the entry in front of
// it does not take its first % as its own and open the rest to cmd.
TEST_F(WineUserTest, UnpairedPercentInFrontOfADirectoryWithPercent) {
  const std::string name = "a%b&echo gehackt";
  const std::string entry = "echo 5% \"%PWD%\"";
  session_.WriteFile(name + "/inhalt.txt", entry + "\r\n");
  WineStart start = WithTemp(session_.TempDirectory());
  start.subdirectory = name;
  ASSERT_TRUE(Start(start));
  ASSERT_TRUE(StatusSoon(entry)) << session_.Screen();
  StartSelectedAndWait(entry);
  EXPECT_EQ(WithoutBlanksBeforeLineEnds(
                Read(session_.TempDirectory() / "~OUT.TXT").value_or("")),
            "5% \"" + WindowsPath(session_.WorkDirectory() / name) + "\"\r\n");
}

}  // namespace
