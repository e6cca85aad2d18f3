// The check of the list in a child, in a fixture directory with a program
// of its own on PATH: what it says of each kind of entry and of TEMP, and
// its exit status.
#include "control/list_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    fs::create_directories(dir_ / "talk" / "folien");
    fs::create_directories(dir_ / "talk" / "sub");
    fs::create_directories(dir_ / "bin" / "ordner");
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "temp");
    Write("talk/vortrag.pdf", "%PDF");
    Write("talk/folien/talk.pdf", "%PDF");
    Write("talk/sub/da.pdf", "%PDF");
    Write("talk/skript.sh", "#!/bin/sh\n");
    Write("home/x.pdf", "%PDF");
    Write("bin/zeiger", "#!/bin/sh\n");
    fs::permissions(dir_ / "bin" / "zeiger", fs::perms::owner_all);
    Write("bin/nurlesbar", "#!/bin/sh\n");
    temp_ = (dir_ / "temp").string();
    work_ = dir_ / "talk";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  void WriteList(const std::vector<std::string>& entries) const {
    std::string bytes;
    for (const std::string& entry : entries) bytes += entry + "\r\n";
    std::ofstream(work_ / "inhalt.txt", std::ios::binary) << bytes;
  }

  // The check's output, line by line, what it wrote to standard error,
  // and its exit status.
  struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;
  };
  Outcome Check() const {
    const fs::path errors = dir_ / "stderr.txt";
    const ChildResult result = RunInChild([&] {
      const int error_file =
          open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (error_file < 0 || dup2(error_file, STDERR_FILENO) < 0) {
        _exit(kChildCannotSetUp);
      }
      if (chdir(work_.c_str()) != 0) _exit(kChildCannotSetUp);
      setenv("PWD", work_.c_str(), 1);
      if (path_unset_) {
        unsetenv("PATH");
      } else {
        setenv("PATH", (dir_ / "bin").c_str(), 1);
      }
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
    for (std::size_t end;
         (end = result.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
      outcome.lines.push_back(result.output.substr(start, end - start));
    }
    EXPECT_EQ(start, result.output.size()) << "every line ends with LF";
    std::ifstream error_text(errors, std::ios::binary);
    outcome.errors.assign(std::istreambuf_iterator<char>(error_text), {});
    return outcome;
  }

  // What the check says of each of |entries|, without "Eintrag N: ", in
  // lists of at most 20.
  std::vector<std::string> SaidOf(const std::vector<std::string>& entries) {
    std::vector<std::string> said;
    for (std::size_t first = 0; first < entries.size(); first += 20) {
      const std::size_t count =
          std::min<std::size_t>(20, entries.size() - first);
      WriteList({entries.begin() + first, entries.begin() + first + count});
      const Outcome outcome = Check();
      EXPECT_EQ(outcome.lines.size(), count + 2);
      for (std::size_t i = 0; i < count && i < outcome.lines.size(); ++i) {
        const std::string prefix = "Eintrag " + std::to_string(i + 1) + ": ";
        EXPECT_EQ(outcome.lines[i].rfind(prefix, 0), 0u);
        said.push_back(outcome.lines[i].substr(prefix.size()));
      }
    }
    return said;
  }

  std::string Host(const std::string& relative) const {
    return (dir_ / relative).string();
  }

  fs::path dir_;
  fs::path work_;  // where the check runs, with inhalt.txt
  std::string temp_;
  bool path_unset_ = false;
};

TEST_F(ListCheckTest, EachKindOfEntry) {
  // clang-format off
  const struct {
    std::string entry;
    std::string said;
  } kEntries[] = {
      {R"(zeiger "%PWD%\vortrag.pdf")", "in Ordnung"},
      {R"(zeigr "%PWD%\vortrag.pdf")", "Programm nicht gefunden: zeigr"},
      {R"(zeiger "%PWD%\vortrg.pdf")",
       "Datei oder Ordner nicht gefunden: " + Host("talk/vortrg.pdf")},
      {"nurlesbar x", "Programm ohne Ausführungsrecht: " +
                          Host("bin/nurlesbar")},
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
      // makes when it runs: a command's output, a glob.
      {R"(zeiger >"%PWD%\log.txt" 2>%PWD%\err.txt)", "in Ordnung"},
      {R"($VIEWER "%PWD%\$(date +%F).pdf" *.pdf)", "in Ordnung"},
      {"", "leer, startet nichts"},
      // Lines of an editor that writes LF alone, read as the one entry
      // they are.
      {"zeiger x\nzeiger y\nzeiger z",
       "2 Zeilenenden nur mit LF statt CR LF: alles bis zum nächsten CR gilt "
       "als ein einziger Eintrag"},
  };
  // clang-format on
  std::vector<std::string> list;
  for (const auto& e : kEntries) list.push_back(e.entry);
  WriteList(list);
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), std::size(kEntries) + 2);
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    EXPECT_EQ(outcome.lines[i],
              "Eintrag " + std::to_string(i + 1) + ": " + kEntries[i].said)
        << kEntries[i].entry;
  }
  EXPECT_EQ(outcome.lines[std::size(kEntries)], "TEMP: " + temp_);
  EXPECT_EQ(outcome.lines.back(), "Nicht in Ordnung.");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

// Each entry as a start would meet it: relative names in the folder where
// the command runs, what the shell takes from the environment, the folder
// of a redirection, and what keeps the launcher from waiting.
TEST_F(ListCheckTest, WhatAStartWouldMeet) {
  const std::string missing = "Datei oder Ordner nicht gefunden: ";
  const std::string waits_not =
      "Folienreihenschaltwerk wartet nicht auf den Vortrag";
  // clang-format off
  const struct {
    std::string entry;
    std::string said;
  } kEntries[] = {
      {"zeiger vortrg.pdf", missing + Host("talk/vortrg.pdf")},
      {"zeiger folien/tlak.pdf", missing + Host("talk/folien/tlak.pdf")},
      {"zeiger ~/y.pdf", missing + Host("home/y.pdf")},
      {R"(zeiger "$HOME/y.pdf")", missing + Host("home/y.pdf")},
      {"zeiger ${HOME}/y.pdf", missing + Host("home/y.pdf")},
      {"zeiger $FOLIEN", missing + Host("home/folien.pdf")},
      // Behind cd, in the folder it goes to.
      {R"(cd "%PWD%\sub" && zeiger fehlt.pdf)", missing + Host("talk/sub/fehlt.pdf")},
      {"cd sub; zeiger ../vortrg.pdf", missing + Host("talk/sub/../vortrg.pdf")},
      {"cd gibtsnicht && zeiger x.pdf",
       "Ordner nicht gefunden: " + Host("talk/gibtsnicht")},
      {"cd vortrag.pdf", "kein Ordner: " + Host("talk/vortrag.pdf")},
      {R"(zeiger "%PWD%\vortrag.pdf" > "%PWD%\logs\out.log")",
       "Ordner für die Umleitung nicht gefunden: " + Host("talk/logs")},
      {"zeiger < fehlt.txt", missing + Host("talk/fehlt.txt")},
      // A program that is there but cannot run.
      {"./skript.sh", "Programm ohne Ausführungsrecht: " +
                          Host("talk/skript.sh")},
      {"ordner x", "Programm ist ein Ordner: " + Host("bin/ordner")},
      {"zeiger %pwd%\\vortrag.pdf",
       "»%pwd%« bleibt beim Start stehen: ersetzt wird nur »%PWD%« in "
       "Großbuchstaben"},
      {"zeiger \"%Pwd%\\vortrag.pdf\" ~/y.pdf",
       "»%Pwd%« bleibt beim Start stehen: ersetzt wird nur »%PWD%« in "
       "Großbuchstaben; " +
           missing + Host("home/y.pdf")},
      {"zeiger vortrag.pdf &",
       "der letzte Befehl läuft im Hintergrund (»&« am Ende): " + waits_not},
      {"zeiger vortrag.pdf &>/dev/null",
       "»&>« schickt den Befehl in /bin/sh in den Hintergrund: " + waits_not +
           " (für beide Ausgaben »>Datei 2>&1« schreiben)"},
      // Lines the shell cannot read, said as such.
      {"zeiger \"vortrag.pdf", "/bin/sh kann die Zeile nicht lesen: »\"« nicht geschlossen"},
      {"zeiger Vortrag (final).pdf",
       "/bin/sh kann die Zeile nicht lesen: »(« mitten im Befehl"},
      {"zeiger x &&", "/bin/sh kann die Zeile nicht lesen: »&&« ohne Befehl danach"},
      {"if zeiger x; then zeiger y", "/bin/sh kann die Zeile nicht lesen: »fi« fehlt"},
  };
  // clang-format on
  std::vector<std::string> list;
  for (const auto& e : kEntries) list.push_back(e.entry);
  setenv("FOLIEN", Host("home/folien.pdf").c_str(), 1);
  const std::vector<std::string> said = SaidOf(list);
  unsetenv("FOLIEN");
  ASSERT_EQ(said.size(), std::size(kEntries));
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    EXPECT_EQ(said[i], kEntries[i].said) << kEntries[i].entry;
  }
}

// What a start reaches is "in Ordnung", whatever the check cannot or need
// not know: words whose form names no file are not judged.
TEST_F(ListCheckTest, NoFalseAlarm) {
  const char* const kEntries[] = {
      "zeiger vortrag.pdf folien/talk.pdf ~/x.pdf \"$HOME/x.pdf\"",
      R"(cd "%PWD%\sub" && zeiger da.pdf; cd .. && zeiger vortrag.pdf)",
      "cd sub || exit 1; zeiger da.pdf",
      "(cd sub && zeiger da.pdf); zeiger vortrag.pdf",
      "env -u HOME zeiger x",
      "exec -a name zeiger x",
      "env -i LANG=C zeiger -x",
      "zeiger -x --seite=3 3.14 1.5x v1.2 https://x.example/a.pdf hallo "
      "beispiel.de mailto:anna@beispiel.de",
      "echo 3/4 der Folien, Teil.2 > %PWD%\\notiz.txt",
      "zeiger vortrag.pdf & wait",
      "zeiger vortrag.pdf >/dev/null 2>&1 </dev/null",
      "X=/nirgends/x.pdf; zeiger $X",
      "for f in a b; do zeiger $f.pdf; done",
      "zeiger <<ENDE",
      "f() { zeiger \"$1\"; }; f vortrag.pdf",
      "if [ -f vortrag.pdf ]; then zeiger vortrag.pdf; fi",
  };
  WriteList(std::vector<std::string>(std::begin(kEntries), std::end(kEntries)));
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), std::size(kEntries) + 2);
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    EXPECT_EQ(outcome.lines[i],
              "Eintrag " + std::to_string(i + 1) + ": in Ordnung")
        << kEntries[i];
  }
  EXPECT_EQ(outcome.lines.back(), "Alles in Ordnung.");
  EXPECT_EQ(outcome.status, 0);
}

// Without PATH, /bin/sh searches its own default folders, /sbin among them.
TEST_F(ListCheckTest, UnsetPathIsTheShellsOwnSearch) {
  WriteList({"ldconfig -p", "zeiger x"});
  path_unset_ = true;
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), 4u);
  EXPECT_EQ(outcome.lines[0], "Eintrag 1: in Ordnung");
  EXPECT_EQ(outcome.lines[1], "Eintrag 2: Programm nicht gefunden: zeiger");
}

// A folder whose name holds a backslash and a blank: the start quotes it as
// one unit, so the check finds its files; where a start refuses the line,
// the check says so.
TEST_F(ListCheckTest, AFolderWhoseNameHoldsABackslash) {
  work_ = dir_ / "Vortrag 2\\Teil 1";
  fs::create_directories(work_);
  std::ofstream(work_ / "vortrag.pdf") << "%PDF";
  WriteList({R"(zeiger "%PWD%\vortrag.pdf" %PWD%\vortrag.pdf)",
             R"(zeiger "%PWD%\vortrg.pdf")", R"(zeiger `echo -x` %PWD%)"});
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), 5u);
  EXPECT_EQ(outcome.lines[0], "Eintrag 1: in Ordnung");
  EXPECT_EQ(outcome.lines[1], "Eintrag 2: Datei oder Ordner nicht gefunden: " +
                                  (work_ / "vortrg.pdf").string());
  EXPECT_EQ(outcome.lines[2],
            "Eintrag 3: der Start lehnt die Zeile ab (»Die Syntax des Befehls "
            "ist falsch.«): in `...`, $((...)), $'...' und ${...} mit mehr "
            "als dem Namen setzt er den Ordnernamen nicht ein, in $(...) "
            "schon");
}

// Talks past the 20th line can never be picked: not in order, even when
// every entry is.
TEST_F(ListCheckTest, LinesPastTheTwentiethAreTalksNeverPicked) {
  std::vector<std::string> list(21, "zeiger vortrag.pdf");
  list.push_back("");  // an empty line is no talk
  WriteList(list);
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), 23u);
  EXPECT_EQ(outcome.lines[19], "Eintrag 20: in Ordnung");
  EXPECT_EQ(outcome.lines[20],
            "Zeilen nach der 20. werden nicht gelesen: 1 Vortrag lässt sich "
            "nie wählen");
  EXPECT_EQ(outcome.lines.back(), "Nicht in Ordnung.");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

// A line too long for a text ends the launcher at its start: it is named
// for its entry, and the others are checked all the same.
TEST_F(ListCheckTest, ALineTooLongToBeReadIsNamedForItsEntry) {
  WriteList(
      {"zeiger vortrag.pdf", "zeiger x", std::string(40000, 'x'), "zeigr"});
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), 6u);
  EXPECT_EQ(outcome.lines[2],
            "Eintrag 3: Zeile zu lang: 40000 Zeichen, höchstens 32767 (mit "
            "dieser Zeile startet Folienreihenschaltwerk nicht)");
  EXPECT_EQ(outcome.lines[3], "Eintrag 4: Programm nicht gefunden: zeigr");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

TEST_F(ListCheckTest, AGoodListIsStatusZeroAndRunsNothing) {
  WriteList({R"(zeiger "%PWD%\vortrag.pdf")", R"(echo x >%PWD%\gelaufen)"});
  const Outcome outcome = Check();
  EXPECT_EQ(outcome.lines, (std::vector<std::string>{
                               "Eintrag 1: in Ordnung", "Eintrag 2: in Ordnung",
                               "TEMP: " + temp_, "Alles in Ordnung."}));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "talk" / "gelaufen"));
  EXPECT_FALSE(fs::exists(dir_ / "temp" / "~zeig_pr.bat"));
}

TEST_F(ListCheckTest, WhatIsWrongWithTemp) {
  Write("eine-datei", "");
  const std::string long_temp = "/" + std::string(104, 't');
  // clang-format off
  const struct {
    std::string temp;
    std::string said;
  } kCases[] = {
      {Host("fehlt"), "TEMP: " + Host("fehlt") + " existiert nicht"},
      {Host("eine-datei"), "TEMP: " + Host("eine-datei") + " ist kein Ordner"},
      {long_temp, "TEMP ist zu lang: 105 Zeichen, höchstens 104"},
      {Host("a|b"), "TEMP enthält Zeichen, die in Dateinamen nicht erlaubt sind: " +
                        Host("a|b")},
  };
  // clang-format on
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
                " ist ein symbolischer Link; löschen oder TEMP auf einen "
                "eigenen Ordner setzen");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

TEST_F(ListCheckTest, LinesPastTheTwentiethAndOverlongLines) {
  std::vector<std::string> list(22, "echo x");
  list[3] = std::string(32760, 'x');
  WriteList(list);
  const Outcome outcome = Check();
  ASSERT_EQ(outcome.lines.size(), 23u);
  const std::size_t batch_line =
      1 + 32760 + 2 + temp_.size() + 12 + temp_.size() + 9;
  EXPECT_EQ(outcome.lines[3],
            "Eintrag 4: Zeile zu lang: " + std::to_string(batch_line) +
                " Zeichen in der Stapeldatei, höchstens 32767");
  EXPECT_EQ(outcome.lines[19], "Eintrag 20: in Ordnung");
  EXPECT_EQ(outcome.lines[20],
            "Zeilen nach der 20. werden nicht gelesen: 2 Vorträge lassen "
            "sich nie wählen");
  EXPECT_EQ(outcome.status, kCheckFoundFaults);
}

TEST_F(ListCheckTest, AListThatCannotBeReadIsOneLineOnStandardError) {
  Outcome outcome = Check();
  EXPECT_EQ(outcome.lines, std::vector<std::string>{});
  EXPECT_EQ(outcome.errors, "inhalt.txt: Datei nicht gefunden\n");
  EXPECT_EQ(outcome.status, kEndAfterFailure);

  fs::create_directory(dir_ / "talk" / "inhalt.txt");
  outcome = Check();
  EXPECT_EQ(outcome.lines, std::vector<std::string>{});
  EXPECT_EQ(outcome.errors, "inhalt.txt: Pfad-/Datei-Zugriffsfehler\n");
  EXPECT_EQ(outcome.status, kEndAfterFailure);
}

}  // namespace
