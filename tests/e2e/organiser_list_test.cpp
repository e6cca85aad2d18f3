// An organiser's list for a session of eight talks, as written the evening
// before: --check names each of its five mistakes, the list fixed is "Alles
// in Ordnung." with status 0, and then every talk starts as the check said.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// A viewer that shows nothing: it fails on a file that is not there, as a
// real one does, and else writes each file's full path to ~/gezeigt.txt.
constexpr char kViewer[] =
    "#!/bin/sh\n"
    "for f; do\n"
    "  case $f in /*) p=$f ;; *) p=$(pwd)/$f ;; esac\n"
    "  [ -e \"$p\" ] || { echo \"fehlt: $p\" >&2; exit 1; }\n"
    "  echo \"$p\" >> \"$HOME/gezeigt.txt\"\n"
    "done\n";

const std::vector<std::string> kWritten = {
    R"(zeige "%PWD%\01-eroeffnung.pdf")",
    "zeige 02-keynote.pdf",           // it lies in folien/
    "zeige ~/Vortraege/03-anna.pdf",  // the folder is ~/Folien
    R"(zeigr "%PWD%\04-bernd.pdf")",
    R"(zeige "%PWD%\05-carla.pdf" > "%PWD%\logs\carla.log")",
    R"(zeige "%pwd%\06-dieter.pdf")",
    R"(cd "%PWD%\workshop" && zeige 07-workshop.pdf)",
    R"(zeige "%PWD%\08-abschluss.pdf" 2>/dev/null)",
};

const std::vector<std::string> kFixed = {
    kWritten[0],
    "zeige folien/02-keynote.pdf",
    "zeige ~/Folien/03-anna.pdf",
    R"(zeige "%PWD%\04-bernd.pdf")",
    kWritten[4],
    R"(zeige "%PWD%\06-dieter.pdf")",
    kWritten[6],
    kWritten[7],
};

class OrganiserListTest : public testing::Test {
 protected:
  // The talks' files and the viewer, in |session|'s folders; with |fixed|
  // the logs folder too.
  static void Stage(TmuxSession& session, bool fixed) {
    const fs::path home = Home(session);
    for (const char* talk : {"01-eroeffnung.pdf", "folien/02-keynote.pdf",
                             "04-bernd.pdf", "05-carla.pdf", "06-dieter.pdf",
                             "workshop/07-workshop.pdf", "08-abschluss.pdf"}) {
      session.WriteFile(talk, "%PDF-1.4\n");
    }
    fs::create_directories(home / "Folien");
    fs::create_directories(home / "bin");
    WriteTo(home / "Folien" / "03-anna.pdf", "%PDF-1.4\n");
    WriteTo(home / "bin" / "zeige", kViewer);
    fs::permissions(home / "bin" / "zeige", fs::perms::owner_all);
    if (fixed) fs::create_directories(session.WorkDirectory() / "logs");
    session.SetEnvironment("PATH", (home / "bin").string() + ":/usr/bin:/bin");
  }

  static fs::path Home(const TmuxSession& session) {
    return session.WorkDirectory().parent_path();
  }

  static void WriteTo(const fs::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  // The screen's rows as the lines the check wrote: a row that fills the
  // terminal's width goes on in the next one.
  static std::string Written(const TmuxSession& session) {
    std::string text;
    for (const std::string& row : session.Rows()) {
      int cells = 0;
      for (const char byte : row) cells += (byte & 0xC0) != 0x80;
      text += cells == TmuxSession::kColumns ? row : row + "\n";
    }
    return text.substr(0, text.find("\n\n") + 1);
  }

  static void Check(TmuxSession& session) {
    ASSERT_TRUE(session.Start("\"$FOLIENREIHE\" --check"));
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  }
};

TEST_F(OrganiserListTest, EachMistakeNamedThenFixedThenEveryTalkStarts) {
  TmuxSession written;
  Stage(written, false);
  written.WriteListFile(kWritten);
  Check(written);
  const std::string work = written.WorkDirectory().string();
  EXPECT_EQ(Written(written),
            "Eintrag 1: in Ordnung\n"
            "Eintrag 2: Datei oder Ordner nicht gefunden: " +
                work +
                "/02-keynote.pdf\n"
                "Eintrag 3: Datei oder Ordner nicht gefunden: " +
                Home(written).string() +
                "/Vortraege/03-anna.pdf\n"
                "Eintrag 4: Programm nicht gefunden: zeigr\n"
                "Eintrag 5: Ordner für die Umleitung nicht gefunden: " +
                work +
                "/logs\n"
                "Eintrag 6: »%pwd%« bleibt beim Start stehen: ersetzt wird nur "
                "»%PWD%« in Großbuchstaben\n"
                "Eintrag 7: in Ordnung\n"
                "Eintrag 8: in Ordnung\n"
                "TEMP: " +
                written.TempDirectory().string() +
                "\n"
                "Nicht in Ordnung.\n");
  EXPECT_EQ(written.ExitStatus(), 1);
  EXPECT_FALSE(written.ReadFile(Home(written) / "gezeigt.txt"))
      << "the check runs nothing";

  TmuxSession fixed;
  Stage(fixed, true);
  fixed.WriteListFile(kFixed);
  Check(fixed);
  std::string all_fine;
  for (int i = 1; i <= 8; ++i) {
    all_fine += "Eintrag " + std::to_string(i) + ": in Ordnung\n";
  }
  EXPECT_EQ(Written(fixed), all_fine +
                                "TEMP: " + fixed.TempDirectory().string() +
                                "\nAlles in Ordnung.\n");
  EXPECT_EQ(fixed.ExitStatus(), 0);

  // The same list, talk by talk: each full stop shows one and selects the
  // next, until the selection is back at the first.
  TmuxSession launcher;
  Stage(launcher, true);
  launcher.WriteListFile(kFixed);
  ASSERT_TRUE(launcher.Start());
  ExpectStatusSoon(launcher, kFixed[0]);
  for (std::size_t talk = 0; talk < kFixed.size(); ++talk) {
    launcher.SendText(".");
    ExpectStatusSoon(launcher, kFixed[(talk + 1) % kFixed.size()]);
  }
  const fs::path home = Home(launcher);
  const std::string here = launcher.WorkDirectory().string();
  EXPECT_EQ(launcher.ReadFile(home / "gezeigt.txt"),
            here + "/01-eroeffnung.pdf\n" + here + "/folien/02-keynote.pdf\n" +
                home.string() + "/Folien/03-anna.pdf\n" + here +
                "/04-bernd.pdf\n" + here + "/05-carla.pdf\n" + here +
                "/06-dieter.pdf\n" + here + "/workshop/07-workshop.pdf\n" +
                here + "/08-abschluss.pdf\n");
  EXPECT_TRUE(launcher.ReadFile("logs/carla.log").has_value());
}

}  // namespace
