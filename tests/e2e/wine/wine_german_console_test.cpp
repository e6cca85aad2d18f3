// folienreihe.exe on a German console (Wine's de_DE locale: code page 850),
// where cmd reads the batch file in code page 850: characters whose codes
// differ from code page 437 reach cmd as themselves, and a folder whose
// name code page 850 lacks goes by its short name.
#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/wine/wine_session.h"

namespace {

namespace fs = std::filesystem;

// ¢ and ¥ have other codes in the two code pages (9Bh and 9Dh in 437, BDh
// and BEh in 850); umlauts and ß the same; code page 850 lacks π.
const std::string kFile = "Preis ¢ ¥ Grüße.txt";
const std::string kTypeFile = "type \"%PWD%\\" + kFile + "\"";
const std::string kTypeBatch = "type \"%TEMP%\\~zeig_pr.bat\"";

TEST(WineGermanConsoleTest, TalkFoldersFileNamesAndTempReachCmd) {
  const struct {
    const char* folder;
    const char* temp;
    const char* temp_in_850;  // as the batch file names TEMP, if it does
  } kCases[] = {
      {"Vortrag ¢", "Temp", "Temp"},
      {"Vortrag ¢", "Temp ¥", "Temp \xBE"},
      // Outside code page 850: by the short name.
      {"Vortrag π", "Temp π", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.folder);
    TmuxSession session;
    session.WriteFile(std::string(c.folder) + "/" + kFile, "drin\r\n");
    session.WriteFile(std::string(c.folder) + "/inhalt.txt",
                      "chcp\r\n" + kTypeFile + "\r\n" + kTypeBatch + "\r\n");
    const fs::path temp = session.TempDirectory() / c.temp;
    fs::create_directories(temp);
    WineStart start;
    start.temp = WindowsPath(temp);
    start.subdirectory = c.folder;
    start.locale = WineLocale::kGerman;
    ASSERT_TRUE(StartUnderWine(session, start));
    ASSERT_TRUE(StatusSoon(session, "chcp")) << session.Screen();
    const auto out = [&] {
      return session.ReadFile(temp / "~OUT.TXT").value_or("");
    };

    session.SendKeys({"."});
    ASSERT_TRUE(StatusSoon(session, kTypeFile)) << session.Screen();
    ASSERT_NE(out().find("850"), std::string::npos) << "chcp: " << out();

    session.SendKeys({"."});
    ASSERT_TRUE(StatusSoon(session, kTypeBatch)) << session.Screen();
    EXPECT_EQ(out(), "drin\r\n");
    EXPECT_EQ(session.ReadFile(temp / "~ERR.TXT"), "");

    session.SendKeys({"."});
    ASSERT_TRUE(StatusSoon(session, "chcp")) << session.Screen();
    const std::string batch = out();
    // The targets in quotes where TEMP has a blank.
    EXPECT_TRUE(batch.starts_with("@" + kTypeBatch + " >")) << batch;
    EXPECT_TRUE(batch.ends_with("\\~ERR.TXT\"\r\n") ||
                batch.ends_with("\\~ERR.TXT\r\n"))
        << batch;
    if (c.temp_in_850 != nullptr) {
      EXPECT_NE(batch.find(std::string(c.temp_in_850) + "\\~OUT.TXT"),
                std::string::npos)
          << batch;
    }
    EXPECT_EQ(batch.find('\xE3'), std::string::npos) << "a π of code page 437";
    EXPECT_EQ(batch.find('?'), std::string::npos) << batch;
    EXPECT_FALSE(fs::exists(temp / "~zeig_pr.bat")) << "batch file left";
  }
}

}  // namespace
