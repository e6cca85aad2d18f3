// The batch file as the started entry itself sees it: each entry copies
// ~zeig_pr.bat before anything else, and the copy must hold exactly the one
// line "@", the expanded entry, the two redirections and CR LF.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// The DOS form of a host directory on drive Z:.
std::string DosPath(const fs::path& directory) {
  std::string dos = "Z:" + directory.string();
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  return dos;
}

// The shell comment keeps the placeholder's expansion out of the command;
// the redirections behind it still belong to the batch line.
std::string CopyEntry(const std::string& copy, const std::string& tail) {
  return "cp \"$TEMP/~zeig_pr.bat\" " + copy + " #" + tail;
}

struct Case {
  std::string tail;      // what follows the comment sign in the entry
  std::string expanded;  // the same with every placeholder replaced; D = "@D"
};

std::string Expanded(std::string text, const std::string& directory) {
  for (std::size_t at; (at = text.find("@D")) != std::string::npos;) {
    text.replace(at, 2, directory);
  }
  return text;
}

class BatchFileTest : public testing::Test {
 protected:
  // Starts the program in |directory| (relative to the work directory) with
  // one copying entry per case and starts each in turn.
  void StartEach(const std::vector<Case>& cases, const std::string& temp,
                 const fs::path& directory = ".") {
    std::string list;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      list += CopyEntry(Copy(i), cases[i].tail) + "\r\n";
    }
    list += "echo fertig\r\n";
    session_.WriteFile((directory / "inhalt.txt").string(), list);
    session_.SetEnvironment("TEMP", temp);
    ASSERT_TRUE(session_.Start("cd '" + directory.string() +
                               "' && exec \"$FOLIENREIHE\""));
    for (std::size_t i = 0; i < cases.size(); ++i) {
      session_.SendText(".");
      const std::string next = i + 1 < cases.size()
                                   ? CopyEntry(Copy(i + 1), cases[i + 1].tail)
                                   : "echo fertig";
      ASSERT_TRUE(session_.WaitForText(next)) << session_.Screen();
    }
  }

  static std::string Copy(std::size_t i) {
    return "kopie" + std::to_string(i + 1) + ".bat";
  }

  std::optional<std::string> CopyOf(std::size_t i,
                                    const fs::path& directory = ".") const {
    return session_.ReadFile(session_.WorkDirectory() / directory / Copy(i));
  }

  static std::string Line(const std::string& entry, const std::string& temp) {
    return "@" + entry + " >" + temp + "\\~OUT.TXT 2>" + temp +
           "\\~ERR.TXT\r\n";
  }

  TmuxSession session_;
};

TEST_F(BatchFileTest, PlaceholdersAreReplacedExactly) {
  const std::vector<Case> cases = {
      {"", ""},
      {"%PWD%", "@D"},
      {"%PWD%%PWD%", "@D@D"},
      {"%PWD%PWD%", "@DPWD%"},
      {"%pwd% %PwD%", "%pwd% %PwD%"},
      {"x%PWD%\\eins.pps y", "x@D\\eins.pps y"},
  };
  const std::string temp = session_.TempDirectory().string();
  StartEach(cases, temp);
  const std::string directory = DosPath(session_.WorkDirectory());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].tail);
    EXPECT_EQ(
        CopyOf(i),
        Line(CopyEntry(Copy(i), Expanded(cases[i].expanded, directory)), temp));
  }
  EXPECT_FALSE(session_.ReadFile(session_.TempDirectory() / "~zeig_pr.bat"));
}

TEST_F(BatchFileTest, TempEndingInASeparatorIsUsedAsItStands) {
  const std::string temp = session_.TempDirectory().string() + "/";
  StartEach({{"%PWD%", "@D"}}, temp);
  EXPECT_EQ(CopyOf(0),
            Line(CopyEntry(Copy(0), DosPath(session_.WorkDirectory())), temp));
  EXPECT_TRUE(session_.ReadFile(session_.TempDirectory() / "~OUT.TXT"));
}

TEST_F(BatchFileTest, DirectoryWithBlanksIsInsertedUnquoted) {
  const fs::path directory = "mit Leer zeichen";
  fs::create_directory(session_.WorkDirectory() / directory);
  const std::string temp = session_.TempDirectory().string();
  StartEach({{"%PWD%\\a.pdf", "@D\\a.pdf"}}, temp, directory);
  EXPECT_EQ(
      CopyOf(0, directory),
      Line(CopyEntry(Copy(0),
                     DosPath(session_.WorkDirectory() / directory) + "\\a.pdf"),
           temp));
}

// An empty entry still makes a batch line of its own: "@" and the two
// redirections, which leave both output files empty.
TEST_F(BatchFileTest, EmptyEntryRunsNothingAndLeavesEmptyOutput) {
  session_.WriteListFile("\r\necho zwei\r\n");
  ASSERT_TRUE(session_.Start());
  session_.SendText(".");
  ASSERT_TRUE(session_.WaitForText("echo zwei")) << session_.Screen();
  EXPECT_EQ(session_.ReadFile(session_.TempDirectory() / "~OUT.TXT"), "");
  EXPECT_EQ(session_.ReadFile(session_.TempDirectory() / "~ERR.TXT"), "");
  EXPECT_FALSE(session_.ReadFile(session_.TempDirectory() / "~zeig_pr.bat"));
}

}  // namespace
