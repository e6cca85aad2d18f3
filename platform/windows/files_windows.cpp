// The file calls on Windows: the DOS paths go to the wide Win32 file calls
// as they stand, and the batch file is never written through a link that
// someone put in its place. Which failure an error code means is
// file_errors_windows.cpp's.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "core/wide_text.h"
#include "platform/host/host_files.h"
#include "platform/windows/file_errors_windows.h"
#include "platform/windows/handle_windows.h"
#include "platform/windows/output_file_windows.h"

namespace {

HANDLE HandleOf(HostFile file) { return reinterpret_cast<HANDLE>(file); }
HostFile HostFileOf(HANDLE handle) {
  return reinterpret_cast<HostFile>(handle);
}

HostResult<HostFile> Failed(FileOperation operation) {
  return {HostFileOf(INVALID_HANDLE_VALUE),
          FileFailureOfWin32Error(GetLastError(), operation)};
}

// Whether |handle| is a plain file on a disk with no other name: not a
// link, a junction, a directory or a device that someone else put in the
// batch file's place.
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

HostResult<HostFile> OpenHostFileForReading(const Text& name) {
  const HANDLE handle =
      CreateFileW(WideFromCp437(name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return Failed(FileOperation::kOpenForReading);
  }
  return {HostFileOf(handle), std::nullopt};
}

namespace {

// Opens |name| for writing and empties it, with |sharing| for the other
// processes that open it.
HostResult<HostFile> OpenForWritingShared(const Text& name, DWORD sharing) {
  // Not truncated on opening: a file that is not ours must stay as it is.
  // A reparse point is opened itself, not what it leads to.
  OwnedHandle file(CreateFileW(
      WideFromCp437(name).c_str(), GENERIC_WRITE, sharing, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.is_open()) return Failed(FileOperation::kOpenForWriting);
  if (!IsOwnPlainFile(file.get())) {
    return {HostFileOf(INVALID_HANDLE_VALUE), Failure::kPathFileAccessError};
  }
  if (!SetEndOfFile(file.get())) return Failed(FileOperation::kOpenForWriting);
  return {HostFileOf(file.Release()), std::nullopt};
}

}  // namespace

HostResult<HostFile> OpenHostFileForWriting(const Text& name) {
  return OpenForWritingShared(name, FILE_SHARE_READ);
}

HostResult<std::optional<HostFile>> OpenLockedHostFile(const Text& name) {
  const HostResult<HostFile> opened =
      OpenForWritingShared(name, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (opened.failure) return {std::nullopt, opened.failure};
  OwnedHandle file(HandleOf(opened.value));
  OVERLAPPED whole{};
  if (LockFileEx(file.get(),
                 LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &whole)) {
    return {HostFileOf(file.Release()), std::nullopt};
  }
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return {};
  return {std::nullopt,
          FileFailureOfWin32Error(error, FileOperation::kOpenForWriting)};
}

HostResult<std::size_t> ReadHostFile(HostFile file, char* buffer,
                                     std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(HandleOf(file), buffer, static_cast<DWORD>(size), &got,
                nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer has gone has simply ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {};
    return {0, FileFailureOfWin32Error(error, FileOperation::kTransfer)};
  }
  return {got, std::nullopt};
}

HostResult<std::size_t> WriteHostFile(HostFile file, std::string_view bytes) {
  DWORD written = 0;
  if (!WriteFile(HandleOf(file), bytes.data(), static_cast<DWORD>(bytes.size()),
                 &written, nullptr)) {
    return {0,
            FileFailureOfWin32Error(GetLastError(), FileOperation::kTransfer)};
  }
  return {written, std::nullopt};
}

std::optional<Failure> CloseHostFile(HostFile file) {
  OwnedHandle handle(HandleOf(file));
  if (const DWORD error = handle.Close(); error != 0) {
    return FileFailureOfWin32Error(error, FileOperation::kTransfer);
  }
  return std::nullopt;
}

std::optional<Failure> DeleteHostFile(const Text& name) {
  if (!DeleteFileW(WideFromCp437(name).c_str())) {
    return FileFailureOfWin32Error(GetLastError(), FileOperation::kDelete);
  }
  return std::nullopt;
}

bool OutputFileIsWritable(const Text& name) {
  // Shared in every way, so that only a holder that shares no writing
  // refuses it; cmd then opens it for writing as well.
  const OwnedHandle file(CreateFileW(
      WideFromCp437(name).c_str(), GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr));
  if (!file.is_open() || !IsOwnPlainFile(file.get())) return false;
  // Refused by Windows itself, but not by Wine for root.
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileInformationByHandle(file.get(), &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
}
