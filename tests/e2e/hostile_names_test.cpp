// Directory names and TEMP values from outside, and files others plant in
// TEMP, met by the program in a real terminal: the entry runs as written,
// names exactly its directory, and nothing else runs or gets the output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

class HostileNamesTest : public testing::Test {
 protected:
  // Starts the program in |directory| (under the work directory) with
  // |entries| and "echo fertig" behind them, and starts each entry in turn;
  // |after_each| looks at what entry i left behind.
  void StartEach(TmuxSession& session, const fs::path& directory,
                 const std::vector<std::string>& entries,
                 const std::function<void(std::size_t)>& after_each,
                 const std::string& prelude = "") {
    std::vector<std::string> list = entries;
    list.push_back("echo fertig");
    std::string bytes;
    for (const std::string& entry : list) bytes += entry + "\r\n";
    session.WriteFile((directory / "inhalt.txt").string(), bytes);
    ASSERT_TRUE(session.Start(prelude + "cd " + Quoted(directory.string()) +
                              " && exec \"$FOLIENREIHE\""));
    ASSERT_TRUE(session.WaitForText(list.front())) << session.Screen();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      session.SendText(".");
      ASSERT_TRUE(session.WaitUntil([&] {
        return StatusText(session.Rows()) == list[i + 1];
      })) << session.Screen();
      after_each(i);
    }
  }
};

TEST_F(HostileNamesTest, DirectoryNamesRunNothingAndNameTheirDirectory) {
  const std::vector<std::string> kNames = {
      "x\ntouch pwned\n", "x\"$(touch pwned)\"", "Vortrag 2024;touch pwned;",
      "$(touch pwned)"};
  const std::vector<std::string> kEntries = {
      "echo \"%PWD%\\vortrag.pdf\"", "echo %PWD%\\vortrag.pdf",
      "echo '%PWD%\\vortrag.pdf'", "echo --file=%PWD%\\vortrag.pdf"};
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    TmuxSession session;
    const fs::path host = session.WorkDirectory() / name;
    const fs::path out = session.TempDirectory() / "~OUT.TXT";
    StartEach(session, name, kEntries, [&](std::size_t i) {
      SCOPED_TRACE(kEntries[i]);
      const std::string prefix = i == 3 ? "--file=" : "";
      EXPECT_EQ(session.ReadFile(out),
                prefix + host.string() + "/vortrag.pdf\n");
      EXPECT_EQ(session.ReadFile(session.TempDirectory() / "~ERR.TXT"), "");
    });
    // Only the list in the directory, and no stray file anywhere near.
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(host)) {
      present.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(present, std::vector<std::string>{"inhalt.txt"});
    EXPECT_FALSE(fs::exists(session.WorkDirectory() / "pwned"));
    EXPECT_EQ(session.Screen().find("pwned"), std::string::npos)
        << session.Screen();
  }
}

TEST_F(HostileNamesTest, TempWithABlank) {
  TmuxSession session;
  const fs::path temp = session.WorkDirectory() / "with blank";
  fs::create_directory(temp);
  fs::permissions(temp, fs::perms::owner_all);
  session.SetEnvironment("TEMP", temp.string());
  StartEach(session, ".", {"echo aus; echo fehler >&2"}, [&](std::size_t) {
    EXPECT_EQ(session.ReadFile(temp / "~OUT.TXT"), "aus\n");
    EXPECT_EQ(session.ReadFile(temp / "~ERR.TXT"), "fehler\n");
  });
  EXPECT_FALSE(fs::exists(session.WorkDirectory() / "with"));
  EXPECT_FALSE(fs::exists(temp / "~zeig_pr.bat"));
}

// A FIFO that someone reads, planted as ~OUT.TXT, and a hard link to one of
// the user's own files as ~ERR.TXT: neither gets a byte, the command does
// not run, and the status line says so in light red until the next key,
// with the selection kept and nothing else on the screen touched.
TEST_F(HostileNamesTest, PlantedOutputFilesAreRefused) {
  const std::string kEntry = "echo geheim; echo geheim >&2; touch ran";
  const std::string kRefused = "Zugriff verweigert.";
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "hard link");
    TmuxSession run;
    const fs::path run_temp = run.TempDirectory();
    run.WriteFile("eigen.txt", "bleibt");
    int reader = -1;
    if (fifo) {
      ASSERT_EQ(mkfifo((run_temp / "~OUT.TXT").c_str(), 0666), 0);
      reader = open((run_temp / "~OUT.TXT").c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
    } else {
      fs::create_hard_link(run.WorkDirectory() / "eigen.txt",
                           run_temp / "~ERR.TXT");
      run.WriteFile("temp-out", "vom letzten Mal");
      fs::rename(run.WorkDirectory() / "temp-out", run_temp / "~OUT.TXT");
    }
    run.WriteListFile(std::vector<std::string>{kEntry, "echo fertig"});
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(StatusSoon(run, kEntry)) << run.Screen();
    const std::vector<std::string> before = run.Rows();

    run.SendText(".");
    ASSERT_TRUE(StatusSoon(run, kRefused)) << run.Screen();
    const std::vector<std::string> after = run.Rows();
    for (std::size_t row = 0; row < after.size(); ++row) {
      if (row == 10) continue;
      EXPECT_EQ(after[row], before[row]) << "row " << row + 1;
    }
    const std::string status_colours = run.Colours()[10];
    const std::size_t first = after[10].find(kRefused);
    EXPECT_EQ(status_colours.substr(first, kRefused.size()),
              std::string(kRefused.size(), 'c'));
    EXPECT_FALSE(run.ReadFile("ran"));
    EXPECT_EQ(run.ReadFile("eigen.txt"), "bleibt");
    EXPECT_FALSE(fs::exists(run_temp / "~zeig_pr.bat"));
    if (fifo) {
      char byte;
      EXPECT_LE(read(reader, &byte, 1), 0);
      close(reader);
    } else {
      EXPECT_EQ(run.ReadFile(run_temp / "~OUT.TXT"), "vom letzten Mal");
    }

    // The next key acts in the selection as ever.
    run.SendKeys({"NPage"});
    EXPECT_TRUE(StatusSoon(run, "echo fertig")) << run.Screen();
    EXPECT_EQ(run.Colours()[10].find('c'), std::string::npos);
    EXPECT_EQ(run.ExitStatus(), std::nullopt);
  }
}

// A line the command processor refuses (the directory, which needs quotes,
// inside backquotes, which its reader does not follow) runs nothing; the
// processor's message stands on the status line, where the speaker sees
// it, instead of on the screen that is painted anew after the command.
TEST_F(HostileNamesTest, RefusedLineIsSaidOnTheStatusLine) {
  const std::string kEntry = "echo `echo %PWD%`; touch ran";
  const std::string kRefused = "Die Syntax des Befehls ist falsch.";
  TmuxSession session;
  const fs::path folder = session.WorkDirectory() / "mit Blank";
  fs::create_directory(folder);
  session.WriteFile("mit Blank/inhalt.txt", kEntry + "\r\necho fertig\r\n");
  ASSERT_TRUE(session.Start("cd 'mit Blank' && exec \"$FOLIENREIHE\""));
  ASSERT_TRUE(StatusSoon(session, kEntry)) << session.Screen();
  session.SendText(".");
  ASSERT_TRUE(StatusSoon(session, kRefused)) << session.Screen();
  const std::size_t first = session.Rows()[10].find(kRefused);
  EXPECT_EQ(session.Colours()[10].substr(first, kRefused.size()),
            std::string(kRefused.size(), 'c'));
  EXPECT_FALSE(fs::exists(folder / "ran"));
  EXPECT_FALSE(fs::exists(session.TempDirectory() / "~zeig_pr.bat"));
  // The selection stayed.
  session.SendKeys({"NPage"});
  EXPECT_TRUE(StatusSoon(session, "echo fertig")) << session.Screen();
}

TEST_F(HostileNamesTest, EntryRedirectionsFollowTheUmask) {
  TmuxSession session;
  StartEach(
      session, ".", {"echo zwei > marker2", "(echo d > r4)"},
      [&](std::size_t) {}, "umask 027; ");
  EXPECT_EQ(session.ReadFile("marker2"), "zwei\n");
  EXPECT_EQ(session.ReadFile("r4"), "d\n");
  EXPECT_FALSE(fs::exists(session.WorkDirectory() / "r4)"));
  const auto mode = [&](const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
  };
  EXPECT_EQ(mode(session.WorkDirectory() / "marker2"),
            static_cast<fs::perms>(0640));
  EXPECT_EQ(mode(session.TempDirectory() / "~OUT.TXT"),
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
