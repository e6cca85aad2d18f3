// The file calls on POSIX: DOS paths mapped to host paths and found as DOS
// would find them, whatever their letter case, and the batch file created
// so that nobody else can put a file of theirs in its place. Which failure
// an errno means is file_errors_posix.cpp's.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dos_path.h"
#include "core/failure.h"
#include "core/text.h"
#include "platform/host/host_files.h"
#include "platform/posix/descriptor_posix.h"
#include "platform/posix/file_errors_posix.h"
#include "platform/posix/own_file_posix.h"

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The one entry of the directory of |path| whose name equals the last part
// of |path| but for letter case, as DOS would find it; nothing when there
// is none or more than one.
std::optional<std::string> SpellingInDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string_view name = std::string_view(path).substr(directory.size());
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(listing)) {
    if (EqualIgnoringCase(entry->d_name, name)) {
      matches.push_back(directory + entry->d_name);
    }
  }
  ::closedir(listing);
  if (matches.size() != 1) return std::nullopt;
  return matches.front();
}

// open(2), again when a signal interrupted it.
int Open(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// O_NONBLOCK: a FIFO without a writer must not hold the program in open().
int OpenExistingForReading(const std::string& path) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = Open(path, kFlags);
  if (fd < 0 && errno == ENOENT) {
    if (const auto spelling = SpellingInDirectory(path)) {
      fd = Open(*spelling, kFlags);
    } else {
      // The search may have left another errno behind.
      errno = ENOENT;
    }
  }
  return fd;
}

// Whether |path| names something that exists but is neither a regular file
// nor a directory: a FIFO, a socket or a device.
bool IsSpecialFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
         !S_ISDIR(status.st_mode);
}

bool IsPipeOrSocket(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 &&
         (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

HostResult<HostFile> Refused(Failure failure) { return {-1, failure}; }

}  // namespace

HostResult<HostFile> OpenHostFileForReading(const Text& name) {
  const std::optional<std::string> path = HostPathOf(name);
  if (!path) return Refused(Failure::kPathNotFound);
  Descriptor file(OpenExistingForReading(*path));
  if (!file.is_open()) {
    const int error = errno;
    // A socket cannot be opened at all; it is refused like the others.
    if (IsSpecialFile(*path)) return Refused(Failure::kPathFileAccessError);
    return Refused(
        FileFailureOfOpening(error, *path, FileOperation::kOpenForReading));
  }
  // Only a regular file ends: a FIFO may wait for its writer, a device such
  // as /dev/zero never stops giving bytes.
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return Refused(Failure::kPathFileAccessError);
  }
  return {file.Release(), std::nullopt};
}

HostResult<HostFile> OpenHostFileForWriting(const Text& name) {
  const std::optional<std::string> path = HostPathOf(name);
  if (!path) return Refused(Failure::kPathNotFound);
  OwnFileOpening opening = OpenOwnFileForWriting(*path);
  switch (opening.outcome) {
    case OwnFileOpening::Outcome::kOpen:
      return {opening.file.Release(), std::nullopt};
    case OwnFileOpening::Outcome::kOpenFailed:
      if (IsPipeOrSocket(*path)) return Refused(Failure::kPathFileAccessError);
      return Refused(FileFailureOfOpening(opening.error, *path,
                                          FileOperation::kOpenForWriting));
    case OwnFileOpening::Outcome::kRefused:
      return Refused(Failure::kPathFileAccessError);
    case OwnFileOpening::Outcome::kNotEmptied:
      break;
  }
  return Refused(
      FileFailureOfErrno(opening.error, FileOperation::kOpenForWriting));
}

HostResult<std::optional<HostFile>> OpenLockedHostFile(const Text& name) {
  HostResult<HostFile> opened = OpenHostFileForWriting(name);
  if (opened.failure) return {std::nullopt, opened.failure};
  Descriptor file(static_cast<int>(opened.value));
  for (;;) {
    if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
      return {file.Release(), std::nullopt};
    }
    if (errno == EWOULDBLOCK) return {};
    if (errno != EINTR) {
      return {std::nullopt,
              FileFailureOfErrno(errno, FileOperation::kOpenForWriting)};
    }
  }
}

HostResult<std::size_t> ReadHostFile(HostFile file, char* buffer,
                                     std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(file), buffer, size);
    if (got >= 0) return {static_cast<std::size_t>(got), std::nullopt};
    if (errno != EINTR) {
      return {0, FileFailureOfErrno(errno, FileOperation::kTransfer)};
    }
  }
}

HostResult<std::size_t> WriteHostFile(HostFile file, std::string_view bytes) {
  for (;;) {
    const ssize_t written =
        ::write(static_cast<int>(file), bytes.data(), bytes.size());
    if (written >= 0) return {static_cast<std::size_t>(written), std::nullopt};
    if (errno != EINTR) {
      return {0, FileFailureOfErrno(errno, FileOperation::kTransfer)};
    }
  }
}

std::optional<Failure> CloseHostFile(HostFile file) {
  Descriptor descriptor(static_cast<int>(file));
  if (const int error = descriptor.Close(); error != 0) {
    return FileFailureOfErrno(error, FileOperation::kTransfer);
  }
  return std::nullopt;
}

std::optional<Failure> DeleteHostFile(const Text& name) {
  const std::optional<std::string> path = HostPathOf(name);
  if (!path) return Failure::kFileNotFound;
  if (::unlink(path->c_str()) != 0) {
    return FileFailureOfErrno(errno, FileOperation::kDelete);
  }
  return std::nullopt;
}
