// The check of the list in a child, in a fixture directory with a program
// of its own on PATH: what it says of each kind of entry and of TEMP, and
// its exit status.
#include "control/list_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/options.h"
#include "tests/unit/posix/run_in_child.h"

namespace {

namespace fs = std::filesystem;

class ListCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "check_XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "talk" / "Folien Anna");
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "temp");
    Write("talk/vortrag.pdf", "%PDF");
    Write("bin/zeiger", "#!/bin/sh\n");
    fs::permissions(dir_ / "bin" / "zeiger", fs::perms::owner_all);
    Write("bin/nurlesbar", "#!/bin/sh\n");
    temp_ = (dir_ / "temp").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  void WriteList(const std::vector<std::string>& entries) const {
    std::string bytes;
    for (const std::string& entry : entries) bytes += entry + "\r\n";
    Write("talk/inhalt.txt", bytes);
  }

  // The check's output, line by line, and its exit status.
  struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
  };
  Outcome Check() const {
    const ChildResult result = RunInChild([&] {
      if (chdir((dir_ / "talk").c_str()) != 0) _exit(kChildCannotSetUp);
      setenv("PWD", (dir_ / "talk").c_str(), 1);
      setenv("PATH", (dir_ / "bin").c_str(), 1);
      if (temp_.empty()) {
        unsetenv("TEMP");
      } else {
        setenv("TEMP", temp_.c_str(), 1);
      }
      setenv("HOME", (dir_ / "home").c_str(), 1);
      unsetenv("XDG_RUNTIME_DIR");
      _exit(CheckPresentationList());
    });
    Outcome outcome;
    outcome.status = result.exited ? result.status : -1;
    std::size_t start = 0;
    for (std::size_t end; (end = result.output.find('\n', start)) !=
                          std::string::npos;
         start = end + 1) {
      outcome.lines.push_back(result.output.substr(start, end - start));
    }
    EXPECT_EQ(start, result.output.size()) << "every line ends with LF";
    return outcome;
  }

  std::string Host(const std::string& relative) const {
    return (dir_ / relative).string();
  }

  fs::path dir_;
  std::string temp_;
};

TEST_F(ListCheckTest, EachKindOfEntry) {
  const struct {
    std::string entry;
    std::string said;
  } kEntries[] = {
      {R"(zeiger "%PWD%\vortrag.pdf")", "in Ordnung"},
      {R"(zeigr "%PWD%\vortrag.pdf")", "Programm nicht gefunden: zeigr"},
      {R"(zeiger "%PWD%\vortrg.pdf")",
       "Datei oder Ordner nicht gefunden: " + Host("talk/vortrg.pdf")},
      {"nurlesbar x", "Programm nicht gefunden: nurlesbar"},
      // Every simple command of the line, past assignments and builtins.
      {"LANG=C zeiger x && cd %PWD% ; echo a | fehlt -x",
       "Programm nicht gefunden: fehlt"},
      {"exec fehlt2", "Programm nicht gefunden: fehlt2"},
      // A path as the program: the file must be there and executable.
      {R"(%PWD%\start.sh)",
       "Programm nicht gefunden: " + Host("talk/start.sh")},
      {R"(Z:)" + Host("bin/zeiger") + " x", "in Ordnung"},
      // Folders, quotes, and a word in which the placeholder stands late.
      {R"(zeiger "%PWD%\Folien Anna" --file=%PWD%\vortrag.pdf)", "in Ordnung"},
      {R"(zeiger --file=%PWD%\x.pdf)",
       "Datei oder Ordner nicht gefunden: " + Host("talk/x.pdf")},
      // What the command makes itself is no fault, nor what the shell
      // expands when it runs.
      {R"(zeiger >"%PWD%\log.txt" 2>%PWD%\err.txt)", "in Ordnung"},
      {R"($VIEWER "%PWD%\$NAME.pdf" ~/x *.pdf)", "in Ordnung"},
      {"", "leer, startet nichts"},
      // Lines of an editor that writes LF alone, read as the one entry
      // they are.
      {"zeiger x\nzeiger y\nzeiger z",
       "2 Zeilenenden nur mit LF, nicht CR LF: bis zum nächsten CR ist alles "
       "dieser eine Eintrag"},
  };
  std::vector<std::string> list;
  for (const auto& e : kEntries) list.push_back(e.entry);
  WriteList(list);
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), std::size(kEntries) + 2);
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    EXPECT_EQ(outcome.lines[i], "Eintrag " + std::to_string(i + 1) + ": " +
                                    kEntries[i].said)
        << kEntries[i].entry;
  }
  EXPECT_EQ(outcome.lines[std::size(kEntries)], "TEMP: " + temp_);
  EXPECT_EQ(outcome.lines.back(), "Nicht in Ordnung.");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

TEST_F(ListCheckTest, AGoodListIsStatusZeroAndRunsNothing) {
  WriteList({R"(zeiger "%PWD%\vortrag.pdf")", R"(echo x >%PWD%\gelaufen)"});
  const Outcome outcome = Check();
  EXPECT_EQ(outcome.lines,
            (std::vector<std::string>{"Eintrag 1: in Ordnung",
                                      "Eintrag 2: in Ordnung",
                                      "TEMP: " + temp_, "Alles in Ordnung."}));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "talk" / "gelaufen"));
  EXPECT_FALSE(fs::exists(dir_ / "temp" / "~zeig_pr.bat"));
}

TEST_F(ListCheckTest, WhatIsWrongWithTemp) {
  Write("eine-datei", "");
  const std::string long_temp = "/" + std::string(104, 't');
  const struct {
    std::string temp;
    std::string said;
  } kCases[] = {
      {Host("fehlt"), "TEMP: " + Host("fehlt") + " gibt es nicht"},
      {Host("eine-datei"), "TEMP: " + Host("eine-datei") + " ist kein Ordner"},
      {long_temp, "TEMP ist zu lang: 105 Zeichen, höchstens 104"},
      {Host("a|b"), "TEMP enthält Zeichen, die kein Dateiname enthalten darf: " +
                        Host("a|b")},
  };
  WriteList({"echo x"});
  for (const auto& c : kCases) {
    temp_ = c.temp;
    const Outcome outcome = Check();
    EXPECT_EQ(outcome.lines,
              (std::vector<std::string>{"Eintrag 1: in Ordnung", c.said,
                                        "Nicht in Ordnung."}))
        << c.temp;
    EXPECT_EQ(outcome.status, kCheckFoundFaults) << c.temp;
  }
}

TEST_F(ListCheckTest, UnsetTempIsTheUsersOwnFolder) {
  WriteList({"echo x"});
  temp_.clear();
  const std::string own = Host("home/.cache/folienreihe");
  Outcome outcome = Check();
  EXPECT_EQ(outcome.lines[1],
            "TEMP: " + own + " (wird beim ersten Start angelegt)");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(fs::exists(own)) << "the check makes nothing";

  // Someone else's link in its place is refused, as the start refuses it.
  fs::create_directories(dir_ / "home" / ".cache");
  fs::create_directory_symlink(dir_ / "temp", own);
  outcome = Check();
  EXPECT_EQ(outcome.lines[1],
            "TEMP: " + own +
                " ist ein symbolischer Link; löschen oder eigenes TEMP setzen");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

TEST_F(ListCheckTest, LinesPastTheTwentiethAndOverlongLines) {
  std::vector<std::string> list(22, "echo x");
  list[3] = std::string(32760, 'x');
  WriteList(list);
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), 23u);
  const std::size_t batch_line = 1 + 32760 + 2 + temp_.size() + 12 +
                                 temp_.size() + 9;
  EXPECT_EQ(outcome.lines[3],
            "Eintrag 4: Zeile zu lang: " + std::to_string(batch_line) +
                " Zeichen in der Stapeldatei, höchstens 32767");
  EXPECT_EQ(outcome.lines[19], "Eintrag 20: in Ordnung");
  EXPECT_EQ(outcome.lines[20], "Zeilen nach der 20. werden nicht gelesen");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

TEST_F(ListCheckTest, AListThatCannotBeReadIsOneLine) {
  Outcome outcome = Check();
  EXPECT_EQ(outcome.lines,
            std::vector<std::string>{"inhalt.txt: Datei nicht gefunden"});
  EXPECT_EQ(outcome.status, kEndAfterFailure);

  fs::create_directory(dir_ / "talk" / "inhalt.txt");
  outcome = Check();
  EXPECT_EQ(outcome.lines, std::vector<std::string>{
                               "inhalt.txt: Pfad-/Datei-Zugriffsfehler"});
  EXPECT_EQ(outcome.status, kEndAfterFailure);
}

}  // namespace
