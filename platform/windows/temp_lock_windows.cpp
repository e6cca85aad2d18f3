/*
 * Takes an exclusive lock on a file in the temp folder, creating the file when absent.
 * LockTempFolder hands the handle to a TempLock, checks the file, then tries the lock once without
 * waiting. A lock held elsewhere yields an empty TempLock; other failures go to
 * ReportRunTimeError.
 */
#include <windows.h>

#include <cstdint>

#include "core/dos_path.h"
#include "core/failure.h"
#include "core/wide_text.h"
#include "platform/temp_lock.h"
#include "platform/windows/file_errors_windows.h"

namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A plain file on a disk with no other name, not a link someone put there.
bool IsOwnPlainFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return false;
  constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT |
                             FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
  return (information.dwFileAttributes & kRefused) == 0 &&
         information.nNumberOfLinks <= 1;
}

}  // namespace

TempLock::~TempLock() {
  // Closing the handle also gives up the lock.
  if (held()) CloseHandle(HandleOf(handle_));
}

TempLock LockTempFolder(const Text& temp, CallSite at) {
  Text name = temp;
  AppendText(name, kLockName, at);
  if (!IsValidFileName(name)) ReportRunTimeError(Failure::kBadFileName, at);
  // Sharing lets a second opener reach LockFileEx, so contention shows there and not here. A link
  // is opened itself, so IsOwnPlainFile sees its reparse attribute.
  const HANDLE handle = CreateFileW(
      WideFromCp437(name).c_str(), GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    ReportRunTimeError(
        FileFailureOf(GetLastError(), FileOperation::kOpenForWriting), at);
  }
  // Owned from here, so returning the empty TempLock below closes this handle.
  TempLock lock(reinterpret_cast<std::intptr_t>(handle));
  if (!IsOwnPlainFile(handle)) {
    ReportRunTimeError(Failure::kPathFileAccessError, at);
  }
  // Zero offsets: byte 0 is locked, which works even in an empty file.
  OVERLAPPED whole{};
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                 1, 0, &whole)) {
    return lock;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    return TempLock();
  }
  ReportRunTimeError(FileFailureOf(error, FileOperation::kOpenForWriting), at);
}
