// The Windows table needs no Windows header, so it is tested in both builds.
#include "platform/windows/file_errors_windows.h"

#include <gtest/gtest.h>

#include "tests/unit/file_error_cases.h"

namespace {

TEST(FileFailureOfWin32Error, TableOfErrors) {
  const FileErrorCase kCases[] = {
      {2, kRead, Failure::kFileNotFound},  // file not found
      {3, kRead, Failure::kPathNotFound},  // path not found
      {3, kWrite, Failure::kPathNotFound},
      {3, kDelete, Failure::kFileNotFound},
      {5, kRead, Failure::kPathFileAccessError},  // access denied
      {5, kWrite, Failure::kPathFileAccessError},
      {5, kDelete, Failure::kPathFileAccessError},
      {32, kRead, Failure::kPermissionDenied},      // sharing violation
      {33, kTransfer, Failure::kPermissionDenied},  // lock violation
      {123, kWrite, Failure::kBadFileName},         // invalid name
      {4, kWrite, Failure::kTooManyFiles},          // too many open files
      {4, kRead, Failure::kFileNotFound},
      {112, kTransfer, Failure::kDiskFull},  // disk full
      {39, kTransfer, Failure::kDiskFull},
      {21, kWrite, Failure::kDiskNotReady},      // not ready
      {19, kWrite, Failure::kPermissionDenied},  // write protect
      {82, kWrite, Failure::kTooManyFiles},      // directory full
      {31, kTransfer, Failure::kDeviceIoError},  // general failure
      {29, kTransfer, Failure::kDeviceFault},    // write fault
      {1234, kRead, Failure::kFileNotFound},     // anything else
      {1234, kWrite, Failure::kTooManyFiles},
      {1234, kTransfer, Failure::kPathFileAccessError},
      {1234, kDelete, Failure::kFileNotFound},
  };
  ExpectFailures(kCases, [](std::int64_t error, FileOperation operation) {
    return FileFailureOfWin32Error(static_cast<std::uint32_t>(error),
                                   operation);
  });
}

}  // namespace
