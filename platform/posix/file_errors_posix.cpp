#include "platform/posix/file_errors_posix.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace {

// ENOENT and ENOSPC on opening depend on the place too; see
// FileFailureOfOpening.
// clang-format off
constexpr FileErrorRow kRows[] = {
    //  errno          read  write  move   delete
    Row(ENOENT,          53,    53,   75,      53),
    Row(ENOTDIR,         76,    76,   75,      53),
    Row(EACCES,          75,    75,   75,      75),
    Row(EPERM,           75,    75,   75,      75),
    Row(EISDIR,          75,    75,   75,      75),
    // O_NOFOLLOW met a symbolic link in the batch file's place.
    Row(ELOOP,           53,    75,   75,      53),
    Row(EROFS,           70,    70,   70,      70),
    // Locks and files in use.
    Row(ETXTBSY,         70,    70,   70,      70),
    Row(EBUSY,           70,    70,   70,      70),
    Row(EAGAIN,          70,    70,   70,      70),
#if EWOULDBLOCK != EAGAIN
    Row(EWOULDBLOCK,     70,    70,   70,      70),
#endif
    Row(ENOSPC,          61,    61,   61,      61),
    Row(EDQUOT,          61,    61,   61,      61),
    Row(EFBIG,           61,    61,   61,      61),
    Row(ENAMETOOLONG,    53,    64,   75,      53),
    Row(EMFILE,          53,    67,   75,      53),
    Row(ENFILE,          53,    67,   75,      53),
    Row(EIO,             57,    57,   57,      57),
    Row(ENXIO,           68,    68,   68,      68),
    Row(ENODEV,          68,    68,   68,      68),
#ifdef ENOMEDIUM
    Row(ENOMEDIUM,       71,    71,   71,      71),
#endif
#ifdef EMEDIUMTYPE
    Row(EMEDIUMTYPE,     72,    72,   72,      72),
#endif
};
// clang-format on
constexpr FileErrorTable kTable = {kRows, /*others=*/Row(0, 53, 67, 75, 53)};

// The directory part of |path| including its last '/', or "." for a name
// in the current directory.
std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos
             ? std::string(".")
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
