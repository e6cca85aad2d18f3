/*
 * Checks how the program finds the directory it was started in and writes it as a DOS-style
 * working path. The pure text steps run first: the choice between a long and a short form, and the
 * change from a host path to backslashes. The fixture tests then change the real current directory
 * and PWD, because the query reads this process-wide state, and the fixture restores both after
 * each test. The case that ends the process runs in a child, whose exit status and output are then
 * compared.
 */
#include "platform/directory.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/terminal.h"
#include "tests/unit/posix/run_in_child.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

// One row of the choice: the two forms offered, the form that must win, and whether the callback
// for the short form has to run at all.
struct ChoiceCase {
  const char* long_form;
  const char* short_form;
  const char* expected;
  bool asks_short_form;
};

class ChooseWorkingPathTest : public testing::TestWithParam<ChoiceCase> {};

// The short form is passed as a callback and its calls are counted, so the test also proves that
// it is fetched once when needed and not at all otherwise.
TEST_P(ChooseWorkingPathTest, LongFormUnlessBlank) {
  const ChoiceCase& c = GetParam();
  int asked = 0;
  const Text chosen = ChooseWorkingPath(c.long_form, [&] {
    ++asked;
    return Text(c.short_form);
  });
  EXPECT_EQ(chosen, c.expected);
  EXPECT_EQ(asked, c.asks_short_form ? 1 : 0);
}

// Only an empty text or one made of spaces counts as blank: a tab is kept, and " a " keeps its
// outer spaces. A blank short form is still handed out unchanged, since there is no third choice.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseWorkingPathTest,
    testing::Values(ChoiceCase{"x", "SHORT", "x", false},
                    ChoiceCase{"", "SHORT", "SHORT", true},
                    ChoiceCase{"   ", "SHORT", "SHORT", true},
                    ChoiceCase{" a ", "SHORT", " a ", false},
                    ChoiceCase{"\t", "SHORT", "\t", false},
                    ChoiceCase{"", "", "", true},
                    ChoiceCase{"  ", "   ", "   ", true}));

// One trailing slash is dropped as well as the leading one. A backslash that belongs to a host
// name stays, so "/back\slash" gives the same text that "/back/slash" would.
TEST(WorkingPathOfHostPath, BackslashesWithoutLeadingSeparator) {
  EXPECT_EQ(WorkingPathOfHostPath("/"), "");
  EXPECT_EQ(WorkingPathOfHostPath("/home/anna/talks"), "home\\anna\\talks");
  EXPECT_EQ(WorkingPathOfHostPath("/home/anna/talks/"), "home\\anna\\talks");
  // clang-format off
  EXPECT_EQ(WorkingPathOfHostPath("/a b /Vortr\xC3\xA4" "ge"),
            "a b \\Vortr\xC3\xA4" "ge");
  // clang-format on
  EXPECT_EQ(WorkingPathOfHostPath("/back\\slash"), "back\\slash");
}

// Runs each case in a fresh directory tree, and gives the test process its
// directory and PWD back afterwards.
class QueryWorkingDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_directory_ = std::filesystem::current_path();
    // The value is copied into a string because the pointer from getenv may not outlive the setenv
    // and unsetenv calls of the tests.
    if (const char* pwd = std::getenv("PWD")) saved_pwd_ = pwd;
  }

  void TearDown() override {
    // TearDown runs before the members are destroyed, so the process has left the test directory
    // by the time the destructor of temporary_ runs.
    std::filesystem::current_path(saved_directory_);
    if (saved_pwd_) {
      setenv("PWD", saved_pwd_->c_str(), 1);
    } else {
      unsetenv("PWD");
    }
  }

  // Makes |path| the current directory with |pwd| as PWD (unset: nullopt).
  static void EnterWith(const std::string& path,
                        std::optional<std::string> pwd) {
    // A failed assertion leaves only this helper and marks the test as failed; the calling test
    // still goes on to its own checks.
    ASSERT_EQ(chdir(path.c_str()), 0) << path;
    if (pwd) {
      setenv("PWD", pwd->c_str(), 1);
    } else {
      unsetenv("PWD");
    }
  }

  // Has to stand before base_, whose initializer reads it: members are initialized in the order of
  // their declaration.
  const TemporaryDirectory temporary_{"directory_test"};
  const std::string base_ = temporary_.Path().string();

 private:
  std::filesystem::path saved_directory_;
  std::optional<std::string> saved_pwd_;
};

TEST_F(QueryWorkingDirectoryTest, RootIsEmptyOnDriveZ) {
  // The answer must be the same with a matching PWD and with none.
  for (const std::optional<std::string>& pwd :
       {std::optional<std::string>("/"), std::optional<std::string>()}) {
    EnterWith("/", pwd);
    const WorkingDirectory found = QueryWorkingDirectory();
    // Drives count from A as 0, so 25 is Z.
    EXPECT_EQ(found.DriveNumber, 25);
    EXPECT_EQ(found.WorkingPath, "");
  }
}

TEST_F(QueryWorkingDirectoryTest, BlanksAndNonAsciiBytesKept) {
  // clang-format off
  const std::string name = " Vortr\xC3\xA4" "ge 2024 ";
  // clang-format on
  const std::string path = base_ + "/" + name;
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  for (const std::optional<std::string>& pwd :
       {std::optional<std::string>(path), std::optional<std::string>()}) {
    EnterWith(path, pwd);
    EXPECT_EQ(QueryWorkingDirectory().WorkingPath,
              WorkingPathOfHostPath(base_) + "\\" + name);
  }
}

TEST_F(QueryWorkingDirectoryTest, LogicalPathThroughSymbolicLink) {
  ASSERT_EQ(mkdir((base_ + "/real").c_str(), 0700), 0);
  // The relative target is resolved from the directory that holds the link, so it means base_/real
  // whatever the current directory is.
  ASSERT_EQ(symlink("real", (base_ + "/link").c_str()), 0);
  EnterWith(base_ + "/link", base_ + "/link");
  EXPECT_EQ(QueryWorkingDirectory().WorkingPath,
            WorkingPathOfHostPath(base_) + "\\link");
}

TEST_F(QueryWorkingDirectoryTest, PhysicalPathWhenPwdIsStaleOrRelative) {
  ASSERT_EQ(mkdir((base_ + "/real").c_str(), 0700), 0);
  ASSERT_EQ(symlink("real", (base_ + "/link").c_str()), 0);
  const Text physical = WorkingPathOfHostPath(base_) + "\\real";
  // Four values that must not be believed: an absolute path to a different directory, a relative
  // name, an empty text and a path that does not exist.
  for (const char* pwd : {"/", "link", "", "/no/such/directory"}) {
    EnterWith(base_ + "/link", std::string(pwd));
    EXPECT_EQ(QueryWorkingDirectory().WorkingPath, physical) << pwd;
  }
}

TEST_F(QueryWorkingDirectoryTest, RemovedDirectoryEndsWithOneLine) {
  const std::string gone = base_ + "/gone";
  // The child removes the directory it stands in, which leaves it a current directory without a
  // path; doing this in the test process would disturb the tests that follow.
  const ChildResult result = RunInChild([&] {
    if (mkdir(gone.c_str(), 0700) != 0 || chdir(gone.c_str()) != 0 ||
        rmdir(gone.c_str()) != 0) {
      _exit(98);
    }
    unsetenv("PWD");
    QueryWorkingDirectory();
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, kEndAfterFailure);
  const std::string line = "Fehler beim Pfad ermitteln:  3 ";
  EXPECT_TRUE(result.output == line + "\r\n" || result.output == line + "\n")
      << result.output;
}

}  // namespace
