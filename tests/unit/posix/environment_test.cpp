/*
 * Checks the lookup of environment variables: a value comes back byte for byte, and an unset
 * variable cannot be told from an empty one. The valid lookups run in the test process on a
 * variable of the fixture's own, which is removed after each test. A malformed name ends the
 * process with a report, so those lookups run in a forked child whose output comes back through a
 * pipe.
 */
#include "platform/environment.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/terminal.h"

namespace {

// Sets a variable for one test and removes it afterwards.
class EnvironmentTest : public testing::Test {
 protected:
  static constexpr const char* kName = "FOLIENREIHE_TEST_VAR";
  void TearDown() override { unsetenv(kName); }
};

TEST_F(EnvironmentTest, SetValueUnchanged) {
  setenv(kName, " C:\\Temp Ordner\\ ", 1);
  EXPECT_EQ(GetEnvironmentValue(kName), " C:\\Temp Ordner\\ ");
}

TEST_F(EnvironmentTest, UnsetAndEmptyGiveEmptyText) {
  unsetenv(kName);
  EXPECT_EQ(GetEnvironmentValue(kName), "");
  setenv(kName, "", 1);
  EXPECT_EQ(GetEnvironmentValue(kName), "");
}

TEST_F(EnvironmentTest, NameIsCaseSensitive) {
  setenv(kName, "x", 1);
  EXPECT_EQ(GetEnvironmentValue("folienreihe_test_var"), "");
}

// A plain C lookup would stop at the zero byte and find kName, which is set here; the whole name
// has to count.
TEST_F(EnvironmentTest, NameWithZeroByteMatchesNothing) {
  setenv(kName, "x", 1);
  EXPECT_EQ(GetEnvironmentValue(std::string(kName) + '\0' + "X"), "");
}

// The child's standard output and its exit code (-1 after a signal).
std::pair<int, std::string> LookUpInChild(const Text& name) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, ""};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    // With /dev/null as input, a read gets the end of the file at once instead of waiting for a
    // key.
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    GetEnvironmentValue(name);
    // Reached only if the lookup returns, which the caller then sees as the wrong exit code.
    _exit(99);
  }
  // As long as the parent held its own write end open, the read loop below would never see the end
  // of the output.
  close(fds[1]);
  std::string output;
  char chunk[256];
  ssize_t got;
  while ((got = read(fds[0], chunk, sizeof chunk)) > 0) {
    output.append(chunk, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(GetEnvironmentValue, BadNameIsFailureFive) {
  for (const char* name : {"", "TE MP", "TEMP=", " ", "="}) {
    const auto [exit_code, output] = LookUpInChild(name);
    EXPECT_EQ(exit_code, kEndAfterFailure) << '"' << name << '"';
    EXPECT_NE(output.find("Funktionsaufruf in Modul FO_LOTS  an Adresse "),
              std::string::npos)
        << '"' << name << "\": " << output;
  }
}

}  // namespace
