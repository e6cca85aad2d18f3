// TEMP as a start meets it on a shared machine, and what the check says of
// it: where the folder of the user's own is, how a start makes it, and the
// files of a start that another user or a mistake left in TEMP. Each case
// runs the check and a start in children, in a fixture directory that
// holds the home, the talk and the folders in the way.
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/start_entry.h"
#include "control/temp_check.h"
#include "core/failure.h"
#include "platform/temp_folder.h"
#include "tests/unit/posix/run_in_child.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
const char kOwnTemp[] = "; TEMP auf einen eigenen Ordner setzen";
const char kDeleteOrOwnTemp[] =
    "; löschen oder TEMP auf einen eigenen Ordner setzen";

// The variables that place the folder of the user's own.
const char* const kPlacing[] = {"TEMP", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                                "HOME"};

struct Variable {
  const char* name;
  std::string value;
};

class TempFolderTest : public ::testing::Test {
 protected:
  TempFolderTest() { fs::create_directory(work_); }

  fs::path At(const std::string& relative) const { return dir_ / relative; }

  // Runs |body| in a child in the talk's folder, with the variables that
  // place TEMP unset but for |variables|.
  ChildResult InChild(const std::vector<Variable>& variables,
                      const std::function<void()>& body) const {
    return RunInChild([&] {
      if (chdir(work_.c_str()) != 0) _exit(kChildCannotSetUp);
      for (const char* name : kPlacing) unsetenv(name);
      for (const Variable& variable : variables) {
        setenv(variable.name, variable.value.c_str(), 1);
      }
      body();
    });
  }

  // What the check says of TEMP, one line each, and whether all is well.
  std::vector<std::string> CheckLines(const std::vector<Variable>& variables,
                                      bool* fine = nullptr) const {
    const ChildResult result = InChild(variables, [] {
      const TempCheck check = CheckTemp(TempValue());
      for (const Text& line : check.lines) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      _exit(check.fine ? 0 : 1);
    });
    if (fine != nullptr) *fine = result.exited && result.status == 0;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end;
         (end = result.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
      // The check's lines are code page 437; these tests' texts are UTF-8.
      lines.push_back(Utf8FromCp437(result.output.substr(start, end - start)));
    }
    return lines;
  }

  // Starts an entry that leaves the file "ran" in the talk's folder; exits
  // kChildReturned when it ran, else 110 and the kind of outcome.
  ChildResult Start(const std::vector<Variable>& variables) const {
    return InChild(variables, [&] {
      const StartOutcome outcome =
          StartPresentation("touch ran", {25, work_.relative_path().string()});
      _exit(outcome.kind == StartOutcome::Kind::kRan
                ? kChildReturned
                : 110 + static_cast<int>(outcome.kind));
    });
  }

  bool Ran() const { return fs::exists(work_ / "ran"); }

  const TemporaryDirectory temporary_{"temp_folder_test"};
  const fs::path dir_ = temporary_.Path();
  const fs::path work_ = dir_ / "vortrag";
};

std::string Own(const std::string& folder) {
  return folder + "/.cache/folienreihe";
}

TEST_F(TempFolderTest, WhereTheFolderOfTheUsersOwnIs) {
  fs::create_directory(At("run"));
  fs::permissions(At("run"), fs::perms::owner_all);
  fs::create_directory(At("offen"));
  fs::permissions(At("offen"), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec);
  const passwd* account = getpwuid(geteuid());
  ASSERT_NE(account, nullptr);
  const std::string account_home = account->pw_dir;
  const std::string home = At("home").string();
  const std::string cache = At("cache").string();
  // clang-format off
  const struct {
    std::vector<Variable> variables;
    std::string temp;
  } kCases[] = {
      {{{"TEMP", At("t").string()}, {"HOME", home}}, At("t").string()},
      {{{"TEMP", ""}, {"HOME", home}}, Own(home)},
      {{{"HOME", home + "/"}}, Own(home)},
      {{{"XDG_CACHE_HOME", cache}, {"HOME", home}}, cache + "/folienreihe"},
      {{{"XDG_RUNTIME_DIR", At("run").string()}, {"XDG_CACHE_HOME", cache}},
       At("run/folienreihe").string()},
      // Others may look into it: not a runtime folder of the user's own.
      {{{"XDG_RUNTIME_DIR", At("offen").string()}, {"XDG_CACHE_HOME", cache}},
       cache + "/folienreihe"},
      // A relative path counts as unset: it would name a folder below the
      // talk's.
      {{{"XDG_RUNTIME_DIR", "run"}, {"XDG_CACHE_HOME", "cache"},
        {"HOME", home}},
       Own(home)},
      {{{"HOME", "home"}}, Own(account_home)},
      {{}, Own(account_home)},
  };
  // clang-format on
  for (const auto& c : kCases) {
    std::string trace;
    for (const Variable& v : c.variables)
      trace += v.name + ("=" + v.value) + " ";
    SCOPED_TRACE(trace);
    const ChildResult result =
        InChild(c.variables, [] { std::printf("%s", TempValue().c_str()); });
    EXPECT_EQ(result.output, c.temp);
  }
}

// The folder of the user's own as the check finds it and a start makes it.
// A start makes nothing inside a folder that is not the user's own and
// names no folder but its own: what it cannot make or use is failure 75.
TEST_F(TempFolderTest, TheFolderOfTheUsersOwnOnASharedMachine) {
  const bool root = geteuid() == 0;
  const std::string home = At("home").string();
  const std::string own = Own(home);
  // clang-format off
  const struct {
    const char* name;
    std::function<bool()> prepare;  // false: not for this user
    std::string home;
    std::string said;
    bool starts;
  } kCases[] = {
      {"a new account", [&] { return fs::create_directory(home); }, home,
       "TEMP: " + own + " (wird beim ersten Start angelegt)", true},
      {"a home yet to be made", [] { return true; }, At("neu/home").string(),
       "TEMP: " + Own(At("neu/home")) + " (wird beim ersten Start angelegt)",
       true},
      {"a cache folder elsewhere",
       [&] {
         fs::create_directories(At("woanders"));
         fs::create_directory(home);
         fs::create_directory_symlink(At("woanders"), home + "/.cache");
         return true;
       },
       home, "TEMP: " + own + " (wird beim ersten Start angelegt)", true},
      {"open to others",
       [&] {
         fs::create_directories(own);
         fs::permissions(own, fs::perms::all);
         return true;
       },
       home,
       "TEMP: " + own +
           " (für andere beschreibbar: der nächste Start setzt die Rechte "
           "auf 0700)",
       true},
      {"a link in its place",
       [&] {
         fs::create_directories(home + "/.cache");
         fs::create_directory(At("anders"));
         fs::create_directory_symlink(At("anders"), own);
         return true;
       },
       home, "TEMP: " + own + " ist ein symbolischer Link" + kDeleteOrOwnTemp,
       false},
      {"a file in its place",
       [&] {
         fs::create_directories(home + "/.cache");
         std::ofstream(own) << "x";
         return true;
       },
       home, "TEMP: " + own + " ist kein Ordner", false},
      {"a home that is a file",
       [&] {
         std::ofstream(At("datei")) << "x";
         return true;
       },
       At("datei").string(),
       "TEMP: " + Own(At("datei")) + " kann nicht angelegt werden: " +
           At("datei").string() + " ist kein Ordner" + kOwnTemp,
       false},
      {"a home that cannot be written",
       [&] {
         fs::create_directory(home);
         fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
         return !root;
       },
       home,
       "TEMP: " + own + " kann nicht angelegt werden: " + home +
           " ist nicht beschreibbar" + kOwnTemp,
       false},
      // Root with another user's HOME (sudo -E).
      {"another user's home",
       [&] {
         fs::create_directory(home);
         return root && chown(home.c_str(), kNobody, kNobody) == 0;
       },
       home,
       "TEMP: " + own + " kann nicht angelegt werden: " + home +
           " gehört einem anderen Benutzer" + kOwnTemp,
       false},
      {"another user's cache folder",
       [&] {
         fs::create_directories(home + "/.cache");
         return root && chown((home + "/.cache").c_str(), kNobody, kNobody) == 0;
       },
       home,
       "TEMP: " + own + " kann nicht angelegt werden: " + home +
           "/.cache gehört einem anderen Benutzer" + kOwnTemp,
       false},
      {"another user's folder",
       [&] {
         fs::create_directories(own);
         return root && chown(own.c_str(), kNobody, kNobody) == 0;
       },
       home, "TEMP: " + own + " gehört einem anderen Benutzer" + kOwnTemp,
       false},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"home", "neu", "woanders", "anders", "datei"}) {
      std::error_code ignored;
      fs::permissions(At(name), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
      fs::remove_all(At(name));
    }
    if (!c.prepare()) continue;
    const std::vector<Variable> variables = {{"HOME", c.home}};
    bool fine = false;
    EXPECT_EQ(CheckLines(variables, &fine), std::vector<std::string>{c.said});
    EXPECT_EQ(fine, c.starts);

    const std::string folder = Own(c.home);
    const auto before = fs::symlink_status(folder);
    const ChildResult result = Start(variables);
    if (c.starts) {
      EXPECT_EQ(result.status, kChildReturned);
      EXPECT_TRUE(Ran());
      EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
      EXPECT_EQ(fs::status(Own(c.home) + "/~OUT.TXT").type(),
                fs::file_type::regular);
    } else {
      EXPECT_TRUE(EndedWithReport(result, Failure::kPathFileAccessError));
      EXPECT_FALSE(Ran());
      // Nothing made, nothing changed.
      EXPECT_EQ(fs::symlink_status(folder).type(), before.type());
      EXPECT_FALSE(fs::exists(At("anders/~zeig_pr.lck")));
      EXPECT_FALSE(fs::exists(c.home + "/.cache/folienreihe/~zeig_pr.lck"));
    }
    fs::remove(work_ / "ran");
  }
}

// The files of a start in TEMP: what the check says of each, and what a
// start does. Another user's lock or batch file stops the start as a second
// launcher does; an output file the processor cannot write stops it as
// well; the user's own mistakes end it with the failure of its step.
TEST_F(TempFolderTest, FilesOfAStartInASharedTemp) {
  const bool root = geteuid() == 0;
  const fs::path temp = At("geteilt");
  using Kind = StartOutcome::Kind;
  const auto by_nobody = [root](const fs::path& path) {
    std::ofstream(path) << "fremd";
    return root && lchown(path.c_str(), kNobody, kNobody) == 0;
  };
  const std::string kOthers =
      std::string(" gehört einem anderen Benutzer") + kOwnTemp;
  const struct {
    const char* file;
    std::function<bool(const fs::path&)> plant;  // false: not for this user
    std::string said;
    std::optional<Kind> stop;  // nothing: failure 75
  } kCases[] = {
      {"~zeig_pr.lck", by_nobody, kOthers, Kind::kOthersFile},
      {"~zeig_pr.bat", by_nobody, kOthers, Kind::kOthersFile},
      {"~OUT.TXT", by_nobody, kOthers, Kind::kOutputRefused},
      {"~ERR.TXT",
       [](const fs::path& path) {
         fs::create_symlink("anderswo", path);
         return true;
       },
       std::string(" ist ein symbolischer Link") + kDeleteOrOwnTemp,
       Kind::kOutputRefused},
      {"~OUT.TXT",
       [](const fs::path& path) { return mkfifo(path.c_str(), 0600) == 0; },
       std::string(" ist keine gewöhnliche Datei") + kDeleteOrOwnTemp,
       Kind::kOutputRefused},
      {"~zeig_pr.lck",
       [](const fs::path& path) { return fs::create_directory(path); },
       std::string(" ist ein Ordner") + kDeleteOrOwnTemp, std::nullopt},
      {"~zeig_pr.lck",
       [&](const fs::path& path) {
         std::ofstream(temp / "zweiter-name") << "";
         fs::create_hard_link(temp / "zweiter-name", path);
         return true;
       },
       std::string(" hat einen zweiten Namen (harter Link)") + kDeleteOrOwnTemp,
       std::nullopt},
      // Root may write it all the same, and so may a start of root's.
      {"~zeig_pr.bat",
       [root](const fs::path& path) {
         std::ofstream(path) << "";
         fs::permissions(path, fs::perms::owner_read);
         return !root;
       },
       std::string(" ist schreibgeschützt") + kDeleteOrOwnTemp, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + c.said);
    fs::remove_all(temp);
    fs::create_directory(temp);
    fs::permissions(temp, fs::perms::all | fs::perms::sticky_bit);
    if (!c.plant(temp / c.file)) continue;
    const std::vector<Variable> variables = {{"TEMP", temp.string()}};
    bool fine = true;
    EXPECT_EQ(CheckLines(variables, &fine),
              (std::vector<std::string>{
                  "TEMP: " + temp.string(),
                  "TEMP: " + (temp / c.file).string() + c.said}));
    EXPECT_FALSE(fine);

    const fs::file_type before = fs::symlink_status(temp / c.file).type();
    const ChildResult result = Start(variables);
    if (c.stop) {
      EXPECT_EQ(result.status, 110 + static_cast<int>(*c.stop));
      EXPECT_EQ(result.output, "");
    } else {
      EXPECT_TRUE(EndedWithReport(result, Failure::kPathFileAccessError));
    }
    EXPECT_FALSE(Ran());
    EXPECT_EQ(fs::symlink_status(temp / c.file).type(), before);
    if (std::string(c.file) != "~zeig_pr.bat") {
      EXPECT_FALSE(fs::exists(temp / "~zeig_pr.bat"));
    }
  }
}

// Another launcher runs an entry in the same TEMP: the start touches
// nothing and says so.
TEST_F(TempFolderTest, LockHeldByAnotherLauncher) {
  const fs::path temp = At("temp");
  fs::create_directory(temp);
  const int lock = open((temp / "~zeig_pr.lck").c_str(),
                        O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  const ChildResult result = Start({{"TEMP", temp.string()}});
  EXPECT_EQ(result.status,
            110 + static_cast<int>(StartOutcome::Kind::kTempInUse));
  EXPECT_FALSE(Ran());
  EXPECT_FALSE(fs::exists(temp / "~zeig_pr.bat"));
  close(lock);
}

}  // namespace
