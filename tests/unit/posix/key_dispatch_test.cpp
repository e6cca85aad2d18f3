// The full stop when a start cannot happen: the selection stays, and the
// dispatch hands the main loop the line its status line shows instead of
// the entry's text, without waiting for a key itself.
#include "control/key_dispatch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/cp437.h"
#include "tests/key_strings.h"
#include "tests/unit/posix/run_in_child.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

TEST(KeyDispatchTest, StartThatDoesNotHappenKeepsTheSelection) {
  const TemporaryDirectory temporary("key_dispatch_test");
  const fs::path temp = temporary.Path();
  const fs::path lock = temp / "~zeig_pr.lck";
  int held = -1;
  const struct {
    const char* name;
    std::function<bool()> prepare;  // false: not for this user
    std::string notice;
  } kCases[] = {
      {"another launcher",
       [&] {
         held = open(lock.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
         return held >= 0 && flock(held, LOCK_EX) == 0;
       },
       "TEMP wird von einem anderen Folienreihenschaltwerk benutzt"},
      {"another user's lock",
       [&] {
         std::ofstream(lock) << "";
         return geteuid() == 0 && chown(lock.c_str(), 65534, 65534) == 0;
       },
       "~zeig_pr.lck in TEMP gehört einem anderen Benutzer"},
      {"a link as an output file",
       [&] {
         fs::create_symlink("anderswo", temp / "~ERR.TXT");
         return true;
       },
       "Zugriff verweigert."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(temp)) fs::remove(entry);
    if (!c.prepare()) continue;
    const ChildResult result = RunInChild([&] {
      if (chdir(temp.c_str()) != 0) _exit(kChildCannotSetUp);
      setenv("TEMP", temp.c_str(), 1);
      ProgramState state;
      state.PresentationList[1] = "touch gelaufen";
      state.EntryCount = 3;
      state.CurrentEntry = 2;
      state.Directory = {25, temp.relative_path().string()};
      const std::optional<Text> notice = ActOnKey(state, ".");
      // Behind what the console handed to a command drew.
      std::printf("\n=%d %s", state.CurrentEntry,
                  notice ? Utf8FromCp437(*notice).c_str() : "-");
    });
    EXPECT_EQ(result.status, kChildReturned);
    const std::size_t said = result.output.rfind("\n=");
    ASSERT_NE(said, std::string::npos);
    EXPECT_EQ(result.output.substr(said + 2), "2 " + c.notice);
    EXPECT_FALSE(fs::exists(temp / "gelaufen"));
    if (held >= 0) close(held);
    held = -1;
  }
}

}  // namespace
