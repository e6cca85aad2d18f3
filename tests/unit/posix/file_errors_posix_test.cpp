// The POSIX table from errno to the failure numbers, and the two errors
// whose failure depends on the place.
#include "platform/posix/file_errors_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/unit/file_error_cases.h"

namespace {

// The same errno can give different failures depending on the operation. ENOENT is a missing file
// when reading but an access error during a transfer, and EINVAL, which stands for the errors
// without an entry of their own, gives three different results over the four operations.
TEST(FileFailureOfErrno, TableOfErrors) {
  const FileErrorCase kCases[] = {
      {ENOENT, kRead, Failure::kFileNotFound},
      {ENOENT, kTransfer, Failure::kPathFileAccessError},
      {ENOTDIR, kRead, Failure::kPathNotFound},
      {ENOTDIR, kDelete, Failure::kFileNotFound},
      {EACCES, kWrite, Failure::kPathFileAccessError},
      {EPERM, kDelete, Failure::kPathFileAccessError},
      {EISDIR, kRead, Failure::kPathFileAccessError},
      // The symbolic link in the batch file's place.
      {ELOOP, kWrite, Failure::kPathFileAccessError},
      {ELOOP, kRead, Failure::kFileNotFound},
      {EROFS, kWrite, Failure::kPermissionDenied},
      {ETXTBSY, kWrite, Failure::kPermissionDenied},
      {EAGAIN, kTransfer, Failure::kPermissionDenied},
      {ENOSPC, kTransfer, Failure::kDiskFull},
      {EDQUOT, kWrite, Failure::kDiskFull},
      {EFBIG, kTransfer, Failure::kDiskFull},
      {ENAMETOOLONG, kWrite, Failure::kBadFileName},
      {ENAMETOOLONG, kRead, Failure::kFileNotFound},
      {EMFILE, kWrite, Failure::kTooManyFiles},
      {ENFILE, kRead, Failure::kFileNotFound},
      {EIO, kTransfer, Failure::kDeviceIoError},
      {ENXIO, kRead, Failure::kDeviceUnavailable},
      {ENODEV, kWrite, Failure::kDeviceUnavailable},
      {ENOMEDIUM, kRead, Failure::kDiskNotReady},
      {EMEDIUMTYPE, kRead, Failure::kMediumError},
      {EINVAL, kRead, Failure::kFileNotFound},  // anything else
      {EINVAL, kWrite, Failure::kTooManyFiles},
      {EINVAL, kTransfer, Failure::kPathFileAccessError},
      {EINVAL, kDelete, Failure::kFileNotFound},
  };
  // The shared case type carries the error as a 64-bit number; errno values are int, so the cast
  // loses nothing here.
  ExpectFailures(kCases, [](std::int64_t error, FileOperation operation) {
    return FileFailureOfErrno(static_cast<int>(error), operation);
  });
}

// ENOENT alone does not say whether the file or a directory before it is missing, so the result
// also depends on the path. With the temporary directory present, "/fehlt.txt" below it lacks only
// the file, while "/fehlt/x.txt" already lacks its directory.
TEST(FileFailureOfOpening, MissingDirectoryOnTheWayIsPathNotFound) {
  const std::string here = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(FileFailureOfOpening(ENOENT, here + "/fehlt.txt", kRead),
            Failure::kFileNotFound);
  // A bare name has no directory part that could be missing, so only the file itself can be.
  EXPECT_EQ(FileFailureOfOpening(ENOENT, "fehlt.txt", kWrite),
            Failure::kFileNotFound);
  EXPECT_EQ(FileFailureOfOpening(ENOENT, here + "/fehlt/x.bat", kWrite),
            Failure::kPathNotFound);
  EXPECT_EQ(FileFailureOfOpening(ENOENT, here + "/fehlt/x.txt", kRead),
            Failure::kPathNotFound);
  // A file system with inodes left is simply full.
  EXPECT_EQ(FileFailureOfOpening(ENOSPC, here + "/x.bat", kWrite),
            Failure::kDiskFull);
}

}  // namespace
