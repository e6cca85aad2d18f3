// The file layer on POSIX: DOS paths mapped to host paths, errno turned into
// failure numbers by one table, and the batch file created so that nobody
// else can put a file of theirs in its place.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dos_path.h"
#include "core/failure.h"
#include "core/line_reader.h"
#include "platform/files.h"

namespace {

// What a failing call was doing: the same errno means different failures
// when opening for reading, opening for writing, moving bytes or deleting.
enum class Operation { kOpenForReading, kOpenForWriting, kTransfer, kDelete };

struct ErrnoRow {
  int error;
  Failure open_for_reading;
  Failure open_for_writing;
  Failure transfer;  // reading, writing, closing
  Failure delete_file;
};

constexpr Failure k5 = Failure::kIllegalFunctionCall;
constexpr Failure k53 = Failure::kFileNotFound;
constexpr Failure k57 = Failure::kDeviceIoError;
constexpr Failure k61 = Failure::kDiskFull;
constexpr Failure k64 = Failure::kBadFileName;
constexpr Failure k67 = Failure::kTooManyFiles;
constexpr Failure k68 = Failure::kDeviceUnavailable;
constexpr Failure k70 = Failure::kPermissionDenied;
constexpr Failure k71 = Failure::kDiskNotReady;
constexpr Failure k72 = Failure::kMediumError;
constexpr Failure k75 = Failure::kPathFileAccessError;
constexpr Failure k76 = Failure::kPathNotFound;

// ENOENT on opening becomes 76 when a directory on the way is missing; see
// OpenFailure.
constexpr ErrnoRow kErrnoFailures[] = {
    //               reading writing transfer delete
    {ENOENT,           k53,    k53,    k75,    k53},
    {ENOTDIR,          k76,    k76,    k75,    k53},
    {EACCES,           k75,    k75,    k75,    k75},
    {EPERM,            k75,    k75,    k75,    k75},
    {EISDIR,           k75,    k75,    k75,    k75},
    // O_NOFOLLOW met a symbolic link in the batch file's place.
    {ELOOP,            k53,    k75,    k75,    k53},
    {EROFS,            k70,    k70,    k70,    k70},
    // Locks and files in use.
    {ETXTBSY,          k70,    k70,    k70,    k70},
    {EBUSY,            k70,    k70,    k70,    k70},
    {EAGAIN,           k70,    k70,    k70,    k70},
#if EWOULDBLOCK != EAGAIN
    {EWOULDBLOCK,      k70,    k70,    k70,    k70},
#endif
    {ENOSPC,           k61,    k61,    k61,    k61},
    {EDQUOT,           k61,    k61,    k61,    k61},
    {EFBIG,            k61,    k61,    k61,    k61},
    {ENAMETOOLONG,     k53,    k64,    k75,    k53},
    {EMFILE,           k53,    k67,    k75,    k53},
    {ENFILE,           k53,    k67,    k75,    k53},
    {EIO,              k57,    k57,    k57,    k57},
    {ENXIO,            k68,    k68,    k68,    k68},
    {ENODEV,           k68,    k68,    k68,    k68},
#ifdef ENOMEDIUM
    {ENOMEDIUM,        k71,    k71,    k71,    k71},
#endif
#ifdef EMEDIUMTYPE
    {EMEDIUMTYPE,      k72,    k72,    k72,    k72},
#endif
};
constexpr ErrnoRow kOtherErrors = {0, k53, k67, k75, k53};

Failure FailureOf(int error, Operation operation) {
  ErrnoRow row = kOtherErrors;
  for (const ErrnoRow& candidate : kErrnoFailures) {
    if (candidate.error == error) {
      row = candidate;
      break;
    }
  }
  switch (operation) {
    case Operation::kOpenForReading:
      return row.open_for_reading;
    case Operation::kOpenForWriting:
      return row.open_for_writing;
    case Operation::kTransfer:
      return row.transfer;
    case Operation::kDelete:
      return row.delete_file;
  }
  return row.transfer;
}

// The directory part of |path| including its last '/', or "" for a name in
// the current directory.
std::string_view DirectoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view()
                                         : path.substr(0, slash + 1);
}

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.empty() ? "." : path.c_str(), &status) == 0 &&
         S_ISDIR(status.st_mode);
}

Failure OpenFailure(int error, const std::string& path, Operation operation) {
  if (error == ENOENT && !IsDirectory(std::string(DirectoryPart(path)))) {
    return k76;
  }
  return FailureOf(error, operation);
}

// Creating a file fails with ENOSPC for lack of inodes as well as of
// blocks; a directory with no room for another entry is 67.
Failure CreateFailure(int error, const std::string& path) {
  if (error == ENOSPC) {
    const std::string directory(DirectoryPart(path));
    struct statvfs status {};
    if (::statvfs(directory.empty() ? "." : directory.c_str(), &status) == 0 &&
        status.f_files != 0 && status.f_favail == 0) {
      return k67;
    }
  }
  return OpenFailure(error, path, Operation::kOpenForWriting);
}

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }

  // Closes the descriptor; the errno of a failed close, else 0. An
  // interrupted close has still closed it.
  int Close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
  }

  void Reset(int fd) {
    Close();
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

constexpr std::size_t kWriteBufferSize = 512;

// File number 1: the program never has two files open at a time.
struct OpenFile {
  Descriptor descriptor;
  bool writing = false;
  std::optional<LineReader> reader;
  std::string unwritten;
  // Where the running read was called, for a failure inside the reader.
  CallSite call_site;
};

OpenFile g_file;

void Forget() {
  g_file.reader.reset();
  g_file.unwritten.clear();
  g_file.writing = false;
}

std::size_t ReadSome(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(g_file.descriptor.get(), buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      ReportRunTimeError(FailureOf(errno, Operation::kTransfer),
                         g_file.call_site);
    }
  }
}

// Writes |bytes| whole. A write that fails closes the file before the
// report, so nothing touches it again.
void WriteAll(std::string_view bytes, CallSite at) {
  while (!bytes.empty()) {
    const ssize_t written =
        ::write(g_file.descriptor.get(), bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    const Failure failure =
        written == 0 ? k61 : FailureOf(errno, Operation::kTransfer);
    g_file.descriptor.Close();
    Forget();
    ReportRunTimeError(failure, at);
  }
}

// Writes the whole 512-byte blocks of the buffer, or with |all| everything.
void WriteOut(bool all, CallSite at) {
  std::string& unwritten = g_file.unwritten;
  const std::size_t count =
      all ? unwritten.size()
          : unwritten.size() - unwritten.size() % kWriteBufferSize;
  if (count == 0) return;
  WriteAll(std::string_view(unwritten).substr(0, count), at);
  unwritten.erase(0, count);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The one entry of the directory of |path| whose name equals the last part
// of |path| but for letter case, as DOS would find it; nothing when there
// is none or more than one.
std::optional<std::string> SpellingInDirectory(const std::string& path) {
  const std::string directory(DirectoryPart(path));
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
int Open(const std::string& path, int flags, mode_t mode = 0) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, mode);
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

bool IsPipeOrSocket(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 &&
         (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

// Whether |fd| is a regular file of this user with no other name, so that
// what the program writes there cannot end up in someone else's file.
bool IsOwnPlainFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_uid == ::geteuid() && status.st_nlink == 1;
}

}  // namespace

// Whether |path| names something that exists but is neither a regular file
// nor a directory: a FIFO, a socket or a device.
bool IsSpecialFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
         !S_ISDIR(status.st_mode);
}

void OpenForReading(const Text& name, CallSite at) {
  CloseAllFiles();
  const std::optional<std::string> path = HostPathOf(name);
  if (!path) ReportRunTimeError(k76, at);
  const int fd = OpenExistingForReading(*path);
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all; it is refused like the others.
    if (IsSpecialFile(*path)) ReportRunTimeError(k75, at);
    ReportRunTimeError(OpenFailure(error, *path, Operation::kOpenForReading),
                       at);
  }
  g_file.descriptor.Reset(fd);
  // Only a regular file ends: a FIFO may wait for its writer, a device such
  // as /dev/zero never stops giving bytes.
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    g_file.descriptor.Close();
    ReportRunTimeError(k75, at);
  }
  g_file.reader.emplace(
      [](char* buffer, std::size_t size) { return ReadSome(buffer, size); });
}

bool AtEndOfFile(CallSite at) {
  if (!g_file.reader) return true;
  g_file.call_site = at;
  return g_file.reader->AtEnd();
}

Text ReadTextLine(CallSite at) {
  if (!g_file.reader) return {};
  g_file.call_site = at;
  std::optional<Text> line = g_file.reader->ReadLine();
  if (!line) ReportRunTimeError(k5, at);
  return std::move(*line);
}

void OpenForWriting(const Text& name, CallSite at) {
  CloseAllFiles();
  if (!IsValidFileName(name)) ReportRunTimeError(k64, at);
  const std::optional<std::string> path = HostPathOf(name);
  if (!path) ReportRunTimeError(k76, at);
  // No O_TRUNC: a file that is not ours must stay as it is. O_NONBLOCK
  // keeps a pipe put in the file's place from holding the program.
  const int fd = Open(*path,
                     O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY |
                         O_NONBLOCK,
                     0600);
  if (fd < 0) {
    const int error = errno;
    if (IsPipeOrSocket(*path)) ReportRunTimeError(k75, at);
    ReportRunTimeError(CreateFailure(error, *path), at);
  }
  g_file.descriptor.Reset(fd);
  if (!IsOwnPlainFile(fd)) {
    g_file.descriptor.Close();
    ReportRunTimeError(k75, at);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ||
      ::ftruncate(fd, 0) != 0) {
    const Failure failure = FailureOf(errno, Operation::kOpenForWriting);
    g_file.descriptor.Close();
    ReportRunTimeError(failure, at);
  }
  g_file.writing = true;
}

void WriteTextLine(const Text& line, CallSite at) {
  if (!g_file.writing) return;
  g_file.unwritten += line;
  g_file.unwritten += "\r\n";
  WriteOut(/*all=*/false, at);
}

void CloseFile(CallSite at) {
  if (!g_file.descriptor.is_open()) return;
  if (g_file.writing) WriteOut(/*all=*/true, at);
  Forget();
  if (const int error = g_file.descriptor.Close(); error != 0) {
    ReportRunTimeError(FailureOf(error, Operation::kTransfer), at);
  }
}

void DeleteFile(const Text& name, CallSite at) {
  const std::optional<std::string> path = HostPathOf(name);
  if (!path) ReportRunTimeError(k53, at);
  if (::unlink(path->c_str()) != 0) {
    ReportRunTimeError(FailureOf(errno, Operation::kDelete), at);
  }
}

void CloseAllFiles() {
  if (g_file.writing && g_file.descriptor.is_open()) {
    std::string_view rest = g_file.unwritten;
    while (!rest.empty()) {
      const ssize_t written =
          ::write(g_file.descriptor.get(), rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  Forget();
  g_file.descriptor.Close();
}
