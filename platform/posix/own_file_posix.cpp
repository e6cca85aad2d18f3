/*
 * Opens a file for writing in two stages, so that nothing is lost before the file is known to be
 * acceptable. The first opens without truncating and judges the open descriptor, not the path, so
 * a name swapped afterwards changes nothing; the second clears O_NONBLOCK and empties the file. A
 * failure after the open closes the descriptor before the result goes back.
 */
#include "platform/posix/own_file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsOwnRegular(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace

bool IsOwnRegularFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && IsOwnRegular(status);
}

OwnFileOpening OpenOwnFileAsItIs(const std::string& path) {
  using Outcome = OwnFileOpening::Outcome;
  OwnFileOpening opening;
  // No O_TRUNC: a file that is not ours must stay as it is. O_NONBLOCK
  // keeps a FIFO put in the file's place from holding the program.
  constexpr int kFlags =
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), kFlags, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    opening.error = errno;
    return opening;
  }
  opening.file.Reset(fd);
  struct stat status {};
  // A link count of 2 means a second hard link, 0 a name removed since the open; both are refused.
  // |error| stays 0 here, even when fstat fails.
  if (::fstat(fd, &status) != 0 || !IsOwnRegular(status) ||
      status.st_nlink != 1) {
    opening.file.Close();
    opening.outcome = Outcome::kRefused;
    return opening;
  }
  opening.outcome = Outcome::kOpen;
  return opening;
}

OwnFileOpening OpenOwnFileForWriting(const std::string& path) {
  using Outcome = OwnFileOpening::Outcome;
  OwnFileOpening opening = OpenOwnFileAsItIs(path);
  if (opening.outcome != Outcome::kOpen) return opening;
  const int fd = opening.file.get();
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ||
      ::ftruncate(fd, 0) != 0) {
    // Kept before Close, which may change errno.
    opening.error = errno;
    opening.file.Close();
    opening.outcome = Outcome::kNotEmptied;
  }
  return opening;
}
