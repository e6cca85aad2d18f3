// TEMP as an ordinary user meets it: unset, so the output lands in a folder
// of the user's own; and shared by two launchers at once.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kPlaying = "Präsentation wird abgespielt..";
const std::string kInUse =
    "TEMP wird von einem anderen Folienreihenschaltwerk benutzt";

TEST(TempFolderTest, UnsetTempIsAFolderOfTheUsersOwn) {
  TmuxSession session;
  const fs::path home = session.WorkDirectory().parent_path() / "home";
  fs::create_directory(home);
  session.SetEnvironment("HOME", home.string());
  session.UnsetEnvironment("TEMP");
  session.WriteListFile(std::vector<std::string>{"echo hallo", "zwei"});
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(StatusSoon(session, "echo hallo")) << session.Screen();
  session.SendText(".");
  ASSERT_TRUE(StatusSoon(session, "zwei")) << session.Screen();

  const fs::path own = home / ".cache" / "folienreihe";
  EXPECT_EQ(session.ReadFile(own / "~OUT.TXT"), "hallo\n");
  EXPECT_FALSE(fs::exists(own / "~zeig_pr.bat"));
  struct stat status {};
  ASSERT_EQ(::stat(own.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(TempFolderTest, TwoLaunchersInOneTemp) {
  TmuxSession first;
  TmuxSession second;
  const fs::path temp = first.TempDirectory();
  second.SetEnvironment("TEMP", temp.string());
  // The first one's command runs until the test lets it go.
  first.WriteListFile(std::vector<std::string>{
      "echo erster; while [ ! -e weiter ]; do sleep 0.05; done", "danach"});
  second.WriteListFile(std::vector<std::string>{"echo zweiter", "nochmal"});
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  ASSERT_TRUE(StatusSoon(second, "echo zweiter")) << second.Screen();

  first.SendText(".");
  ASSERT_TRUE(StatusSoon(first, kPlaying));
  first.WaitUntil([&] { return first.ReadFile(temp / "~OUT.TXT") == "erster\n"; });

  // The second one touches nothing of the first and keeps its selection.
  second.SendText(".");
  EXPECT_TRUE(StatusSoon(second, kInUse)) << second.Screen();
  EXPECT_EQ(first.ReadFile(temp / "~OUT.TXT"), "erster\n");
  EXPECT_TRUE(fs::exists(temp / "~zeig_pr.bat"));
  // Until the next key, which then acts as ever.
  second.SendKeys({"NPage"});
  EXPECT_TRUE(StatusSoon(second, "nochmal")) << second.Screen();
  second.SendKeys({"PPage"});
  EXPECT_TRUE(StatusSoon(second, "echo zweiter")) << second.Screen();

  // The first ends its entry as ever: no failure, the next one selected.
  first.WriteFile("weiter", "");
  EXPECT_TRUE(StatusSoon(first, "danach")) << first.Screen();
  EXPECT_FALSE(first.ExitStatus());

  // Now the second may start.
  second.SendText(".");
  EXPECT_TRUE(StatusSoon(second, "nochmal")) << second.Screen();
  EXPECT_EQ(second.ReadFile(temp / "~OUT.TXT"), "zweiter\n");
}

}  // namespace
