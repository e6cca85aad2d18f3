// Standard descriptors the program was started without are opened on
// /dev/null, so that the next descriptor opened cannot take their place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/posix/standard_descriptors_posix.h"
#include "tests/unit/posix/run_in_child.h"

namespace {

// Whether |fd| is open on /dev/null for |access| (O_RDONLY or O_WRONLY).
bool IsDevNull(int fd, int access) {
  struct stat null {};
  struct stat open {};
  const int flags = ::fcntl(fd, F_GETFL);
  return ::stat("/dev/null", &null) == 0 && ::fstat(fd, &open) == 0 &&
         S_ISCHR(open.st_mode) && open.st_rdev == null.st_rdev && flags >= 0 &&
         (flags & O_ACCMODE) == access;
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNull) {
  const std::vector<std::vector<int>> kClosed = {
      {0}, {1}, {2}, {0, 1}, {1, 2}, {0, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : kClosed) {
    const ChildResult result = RunInChild([&] {
      const int kept = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 10);
      for (const int fd : closed) ::close(fd);
      OpenMissingStandardDescriptors();
      int status = 0;
      for (const int fd : closed) {
        if (!IsDevNull(fd, fd == 0 ? O_RDONLY : O_WRONLY)) status |= 1 << fd;
      }
      // The ones left open are untouched: the test's own output pipe.
      if (std::find(closed.begin(), closed.end(), 1) == closed.end()) {
        struct stat out {};
        struct stat before {};
        if (::fstat(1, &out) != 0 || ::fstat(kept, &before) != 0 ||
            out.st_ino != before.st_ino) {
          status |= 8;
        }
      }
      // The next descriptor opened gets a number above the three.
      const int next = ::open("/dev/null", O_RDONLY);
      if (next <= STDERR_FILENO) status |= 16;
      ::_exit(status);
    });
    std::string shown;
    for (const int fd : closed) shown += std::to_string(fd) + " ";
    EXPECT_TRUE(result.exited) << shown;
    EXPECT_EQ(result.status, 0) << "closed: " << shown;
  }
}

}  // namespace
