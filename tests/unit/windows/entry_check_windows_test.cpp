// The check of an entry as cmd would meet it, against Wine's file system:
// in a fixture folder of its own, what it says of each kind of entry.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/entry_check.h"
#include "tests/unit/windows/test_directory.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder holding vortrag.txt, sub\da.txt and an empty "ordner". The same
// folder is reachable in entries as %PWD% through place_ and as %FOLIEN% through the process
// environment, so a finding depends only on the entry's text.
class EntryCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTestDirectory("folienreihe-check-test");
    fs::create_directories(directory_ / "sub");
    fs::create_directories(directory_ / "ordner");
    std::ofstream(directory_ / "vortrag.txt") << "Folien";
    std::ofstream(directory_ / "sub" / "da.txt") << "Folien";
    // The directory text a start puts for %PWD%: drive, ":\" and path.
    const std::string path = directory_.string();
    // Counts from A as 0, so "C:\x" gives 2; the drive letter must be a capital. The path then
    // starts after the three characters of "C:\".
    place_.DriveNumber = path[0] - 'A';
    place_.WorkingPath = path.substr(3);
    SetEnvironmentVariableW(L"FOLIEN", directory_.wstring().c_str());
  }
  void TearDown() override {
    // A null value removes the variable, which would otherwise stay set for later tests in this
    // process.
    SetEnvironmentVariableW(L"FOLIEN", nullptr);
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  // What the check says of |entry|, the findings joined as its line.
  std::string Said(const std::string& entry) const {
    std::string said;
    for (const Text& finding : FindingsOfEntry(entry, place_, "C:\\TEMP")) {
      // The separator goes in front of every finding but the first, so an entry without findings
      // gives the empty string that NoFalseAlarm expects.
      said += (said.empty() ? "" : "; ") + Utf8(finding);
    }
    return said;
  }

  // Code page 437's guillemets and umlauts as UTF-8, for the tables.
  static std::string Utf8(const Text& text) {
    // Only the six bytes that the expected texts need are mapped; the others pass through
    // unchanged. A new row whose finding holds another byte above 7Fh, such as 8Eh for Ä, needs a
    // case of its own here.
    std::string utf8;
    for (const char c : text) {
      // Where char is signed, AFh would be negative and match no case without the cast.
      switch (static_cast<unsigned char>(c)) {
        case 0xAF:
          utf8 += "»";
          break;
        case 0xAE:
          utf8 += "«";
          break;
        case 0x81:
          utf8 += "ü";
          break;
        case 0x84:
          utf8 += "ä";
          break;
        case 0x94:
          utf8 += "ö";
          break;
        case 0xE1:
          utf8 += "ß";
          break;
        default:
          utf8 += c;
          break;
      }
    }
    return utf8;
  }

  // Only builds the path and does not look at the disk, so it serves for missing files too.
  std::string At(const std::string& relative) const {
    return (directory_ / relative).string();
  }

  fs::path directory_;
  WorkingDirectory place_;
};

TEST_F(EntryCheckTest, WhatAStartWouldMeet) {
  const std::string missing = "Datei oder Ordner nicht gefunden: ";
  const struct {
    std::string entry;
    std::string said;
  } kCases[] = {
      {R"(type "%PWD%\vortrg.txt")", missing + At("vortrg.txt")},
      {"type vortrg.txt", missing + At("vortrg.txt")},
      {R"(type "%FOLIEN%\vortrg.txt")", missing + At("vortrg.txt")},
      {R"(cd /d "%PWD%\sub" & type fehlt.txt)", missing + At("sub\\fehlt.txt")},
      {R"(cd /d "%PWD%\gibtsnicht" & type x.txt)",
       "Ordner nicht gefunden: " + At("gibtsnicht")},
      {R"(type "%PWD%\vortrag.txt" > "%PWD%\logs\out.log")",
       "Ordner für die Umleitung nicht gefunden: " + At("logs")},
      {R"(start "" "%PWD%\vortrag.txt")",
       "»start« ohne »/wait«: Folienreihenschaltwerk wartet nicht auf den "
       "Vortrag"},
      {R"(start /wait "" "%PWD%\vortrg.txt")",
       "Datei oder Programm nicht gefunden: " + At("vortrg.txt")},
      {R"("%PWD%\ordner" x)", "Programm ist ein Ordner: " + At("ordner")},
      {"fehlt.exe x", "Programm nicht gefunden: fehlt.exe"},
      {R"(type "%pwd%\vortrag.txt")",
       "»%pwd%« bleibt beim Start stehen: ersetzt wird nur »%PWD%« in "
       "Großbuchstaben"},
      // What the batch file cannot carry to cmd, and what cmd reads there.
      {"type \"%PWD%\\Preis \xE2\x82\xAC.txt\"",
       "cmd erhält »?« statt U+20AC (nicht in der Codepage der "
       "Stapeldatei)"},
      {"echo https://x.example/Folien%20Teil%201.pdf",
       "cmd liest »%2« als Argument der Stapeldatei: für ein Prozentzeichen "
       "»%%« schreiben"},
      {"for %i in (a b) do echo %i",
       "»%i« ist in einer Stapeldatei keine Variable von »for«: »%%i« "
       "schreiben"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Said(c.entry), c.said) << c.entry;
  }
}

// Counterparts of the rows above that must stay silent. The redirection to sub\out.log passes
// although that file does not exist, because its folder does, and 2>&1 is not taken for a file
// name.
TEST_F(EntryCheckTest, NoFalseAlarm) {
  for (const char* entry : {
           R"(type "%PWD%\vortrag.txt" vortrag.txt %FOLIEN%\vortrag.txt)",
           R"(cd /d "%PWD%\sub" & type da.txt)",
           R"(start /wait "" "%PWD%\vortrag.txt")",
           R"(type "%PWD%\vortrag.txt" > "%PWD%\sub\out.log" 2>&1)",
           "echo 100%% sicher & echo https://x.example/a.pdf",
           "for %%f in (*.txt) do type %%f",
           R"(notepad.exe "%PWD%\vortrag.txt")",
           R"("C:\windows\system32\cmd.exe" /c echo x)",
       }) {
    EXPECT_EQ(Said(entry), "") << entry;
  }
}

// cmd splits the directory outside quotes at its blanks, as DOS did.
TEST_F(EntryCheckTest, ADirectoryWithBlanksOutsideQuotes) {
  const fs::path spaced = directory_ / "Anna Maria";
  fs::create_directories(spaced);
  std::ofstream(spaced / "x.txt") << "x";
  const std::string path = spaced.string();
  // Only the path changes, as the new folder lies on the drive SetUp has already stored.
  place_.WorkingPath = path.substr(3);
  // The file exists and both entries name it, so the quotes alone make the difference between
  // silence and the finding.
  EXPECT_EQ(Said(R"(type "%PWD%\x.txt")"), "");
  EXPECT_EQ(Said(R"(type %PWD%\x.txt)"),
            "»%PWD%« steht ohne Anführungszeichen, und der Ordnername enthält "
            "Leerzeichen, an denen cmd ihn trennt: »\"%PWD%\\...\"« "
            "schreiben");
}

}  // namespace
