// TEMP as an ordinary user meets it: unset, so the output lands in a folder
// of the user's own; shared by two launchers at once; and shared by two
// accounts.
#include <sys/stat.h>
#include <unistd.h>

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

// A second account on a machine where the tests run as root.
constexpr char kNobody[] = "65534";

// The command line that runs the program with |arguments| in |session| as
// the user nobody, or as the test's own user when |as_nobody| is false: a
// copy of the program where nobody may run it, the session's folders open
// to that user.
std::string ProgramAs(TmuxSession& session, bool as_nobody,
                      const std::string& arguments = "") {
  if (!as_nobody) return "exec \"$FOLIENREIHE\" " + arguments;
  const fs::path root = session.WorkDirectory().parent_path();
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  // So that an entry that ran as nobody would leave its file.
  fs::permissions(session.WorkDirectory(), fs::perms::all);
  fs::copy_file(FOLIENREIHE_BINARY, root / "folienreihe",
                fs::copy_options::overwrite_existing);
  return std::string("exec setpriv --reuid=") + kNobody +
         " --regid=" + kNobody + " --clear-groups ../folienreihe " + arguments;
}

// The number of cells that |text| (UTF-8) takes.
std::size_t CellCount(const std::string& text) {
  std::size_t cells = 0;
  for (const char byte : text) cells += (byte & 0xC0) != 0x80;
  return cells;
}

// The foreground colours of the cells of the status row that show |text|.
std::string ColoursOfStatus(const TmuxSession& session,
                            const std::string& text) {
  const std::string row = session.Rows()[10];
  const std::size_t at = row.find(text);
  if (at == std::string::npos) return "";
  return session.Colours()[10].substr(CellCount(row.substr(0, at)),
                                      CellCount(text));
}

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
  first.WaitUntil(
      [&] { return first.ReadFile(temp / "~OUT.TXT") == "erster\n"; });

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

// A TEMP shared by two accounts (a 1777 folder): the lock file of the
// first stays there, and a start of the second touches none of the first
// one's files, runs nothing and says why until the next key, without ending
// the launcher; the check names the file. Both ways round.
TEST(TempFolderTest, TwoAccountsInOneTemp) {
  if (geteuid() != 0) GTEST_SKIP() << "a second account needs root";
  const std::string kOthersLock =
      "~zeig_pr.lck in TEMP gehört einem anderen Benutzer";
  for (const bool root_first : {true, false}) {
    SCOPED_TRACE(root_first ? "root first" : "nobody first");
    TmuxSession first;
    TmuxSession second;
    TmuxSession check;
    // Where both may reach it.
    const fs::path shared = first.WorkDirectory().parent_path() / "geteilt";
    fs::permissions(shared.parent_path(), fs::perms::others_exec,
                    fs::perm_options::add);
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    for (TmuxSession* session : {&first, &second, &check}) {
      session->SetEnvironment("TEMP", shared.string());
    }
    first.WriteListFile(std::vector<std::string>{"echo erster", "danach"});
    ASSERT_TRUE(first.Start(ProgramAs(first, !root_first)));
    ASSERT_TRUE(StatusSoon(first, "echo erster")) << first.Screen();
    first.SendText(".");
    ASSERT_TRUE(StatusSoon(first, "danach")) << first.Screen();
    ASSERT_EQ(first.ReadFile(shared / "~OUT.TXT"), "erster\n");

    second.WriteListFile(
        std::vector<std::string>{"touch %PWD%\\gelaufen", "danach"});
    ASSERT_TRUE(second.Start(ProgramAs(second, root_first)));
    ASSERT_TRUE(StatusSoon(second, "touch %PWD%\\gelaufen")) << second.Screen();
    second.SendText(".");
    EXPECT_TRUE(StatusSoon(second, kOthersLock)) << second.Screen();
    EXPECT_EQ(ColoursOfStatus(second, kOthersLock),
              std::string(CellCount(kOthersLock), 'c'));
    EXPECT_FALSE(second.ReadFile("gelaufen")) << "the entry ran";
    EXPECT_EQ(first.ReadFile(shared / "~OUT.TXT"), "erster\n");
    EXPECT_EQ(first.ReadFile(shared / "~ERR.TXT"), "");
    EXPECT_FALSE(fs::exists(shared / "~zeig_pr.bat"));
    // The next key acts in the selection as ever.
    second.SendKeys({"NPage"});
    EXPECT_TRUE(StatusSoon(second, "danach")) << second.Screen();
    EXPECT_FALSE(second.ExitStatus());
    EXPECT_FALSE(first.ExitStatus());

    check.WriteListFile(std::vector<std::string>{"echo x"});
    check.SetSize(200, 25);  // a line each
    ASSERT_TRUE(check.Start(ProgramAs(check, root_first, "--check")));
    ASSERT_TRUE(check.WaitForExit()) << check.Screen();
    EXPECT_EQ(check.ExitStatus(), 1);
    const std::vector<std::string> rows = check.Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2], "TEMP: " + (shared / "~zeig_pr.lck").string() +
                           " gehört einem anderen Benutzer; TEMP auf einen "
                           "eigenen Ordner setzen")
        << check.Screen();
  }
}

}  // namespace
