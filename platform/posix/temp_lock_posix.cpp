/*
 * Claims the temporary folder for one holder by an flock on a file in it. LockTempFolder builds
 * the file's name, opens or creates the file, checks the descriptor and then tries the lock
 * without waiting. The returned TempLock carries the descriptor, and its destructor closes it,
 * which gives up the lock once no copy is open in a forked child.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "core/dos_path.h"
#include "core/failure.h"
#include "platform/temp_lock.h"

namespace {

int Open(const std::string& path) {
  for (;;) {
    // O_NONBLOCK: a FIFO put in its place must not hold the program.
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY |
                              O_NONBLOCK,
                          0600);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Also serves a failed flock. EACCES and the ELOOP of a symbolic link go to the default.
Failure OpenFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Failure::kPathNotFound;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return Failure::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return Failure::kDiskFull;
    case ENAMETOOLONG:
      return Failure::kBadFileName;
    case EMFILE:
    case ENFILE:
      return Failure::kTooManyFiles;
    default:
      return Failure::kPathFileAccessError;
  }
}

}  // namespace

TempLock::~TempLock() {
  if (held()) ::close(static_cast<int>(handle_));
}

TempLock LockTempFolder(const Text& temp, CallSite at) {
  Text name = temp;
  AppendText(name, kLockName, at);
  if (!IsValidFileName(name)) ReportRunTimeError(Failure::kBadFileName, at);
  const std::optional<std::string> path = HostPathOf(name);
  if (!path) ReportRunTimeError(Failure::kPathNotFound, at);
  const int fd = Open(*path);
  if (fd < 0) ReportRunTimeError(OpenFailure(errno), at);
  TempLock lock(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != ::geteuid() || status.st_nlink != 1) {
    ReportRunTimeError(Failure::kPathFileAccessError, at);
  }
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
    // The lock belongs to the open file, so a second call in this same process also ends here
    // while the first lock is held.
    if (errno == EWOULDBLOCK) return TempLock();
    if (errno != EINTR) ReportRunTimeError(OpenFailure(errno), at);
  }
}
