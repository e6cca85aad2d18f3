#include "platform/posix/file_errors_posix.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace {

// Short names: the full enumerators would hide the columns of the table.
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

// ENOENT and ENOSPC on opening depend on the place too; see
// FileFailureOfOpening.
constexpr FileErrorRow kRows[] = {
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
constexpr FileErrorTable kTable = {kRows, /*others=*/{0, k53, k67, k75, k53}};

// The directory part of |path| including its last '/', or "." for a name
// in the current directory.
std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string(".")
                                         : std::string(path.substr(0, slash + 1));
}

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Creating a file fails with ENOSPC for lack of inodes as well as of
// blocks.
bool HasNoFreeInode(const std::string& directory) {
  struct statvfs status {};
  return ::statvfs(directory.c_str(), &status) == 0 && status.f_files != 0 &&
         status.f_favail == 0;
}

}  // namespace

Failure FileFailureOfErrno(int error, FileOperation operation) {
  return FailureOfFileError(kTable, error, operation);
}

Failure FileFailureOfOpening(int error, const std::string& path,
                             FileOperation operation) {
  if (error == ENOSPC && operation == FileOperation::kOpenForWriting &&
      HasNoFreeInode(DirectoryOf(path))) {
    return Failure::kTooManyFiles;
  }
  if (error == ENOENT && !IsDirectory(DirectoryOf(path))) {
    return Failure::kPathNotFound;
  }
  return FileFailureOfErrno(error, operation);
}
