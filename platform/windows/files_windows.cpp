// The file layer on Windows: the DOS paths go to the wide Win32 file calls
// as they stand, errors become failure numbers through one table, and the
// batch file is never written through a link that someone put in its place.
#include <windows.h>
// The program's own DeleteFile is defined here.
#undef DeleteFile

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/dos_path.h"
#include "core/failure.h"
#include "core/line_reader.h"
#include "core/wide_text.h"
#include "platform/files.h"
#include "platform/windows/file_errors_windows.h"

namespace {

constexpr Failure k5 = Failure::kIllegalFunctionCall;
constexpr Failure k61 = Failure::kDiskFull;
constexpr Failure k64 = Failure::kBadFileName;
constexpr Failure k75 = Failure::kPathFileAccessError;

constexpr std::size_t kWriteBufferSize = 512;

class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }

  HANDLE get() const { return handle_; }
  bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }

  // Closes the handle; the error of a failed close, else 0.
  DWORD Close() {
    if (!is_open()) return 0;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed ? 0 : GetLastError();
  }

  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// File number 1: the program never has two files open at a time.
struct OpenFile {
  FileHandle handle;
  bool writing = false;
  std::optional<LineReader> reader;
  std::string unwritten;
  CallSite call_site;
};

OpenFile g_file;

void Forget() {
  g_file.reader.reset();
  g_file.unwritten.clear();
  g_file.writing = false;
}

std::size_t ReadSome(char* buffer, std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(g_file.handle.get(), buffer, static_cast<DWORD>(size), &got,
                nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer has gone has simply ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    ReportRunTimeError(FileFailureOf(error, FileOperation::kTransfer),
                       g_file.call_site);
  }
  return got;
}

// Writes |bytes| whole. A write that fails closes the file before the
// report, so nothing touches it again.
void WriteAll(std::string_view bytes, CallSite at) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const BOOL wrote = WriteFile(g_file.handle.get(), bytes.data(),
                                 static_cast<DWORD>(bytes.size()), &written,
                                 nullptr);
    if (wrote && written > 0) {
      bytes.remove_prefix(written);
      continue;
    }
    const Failure failure =
        wrote ? k61 : FileFailureOf(GetLastError(), FileOperation::kTransfer);
    g_file.handle.Close();
    Forget();
    ReportRunTimeError(failure, at);
  }
}

void WriteOut(bool all, CallSite at) {
  std::string& unwritten = g_file.unwritten;
  const std::size_t count =
      all ? unwritten.size()
          : unwritten.size() - unwritten.size() % kWriteBufferSize;
  if (count == 0) return;
  WriteAll(std::string_view(unwritten).substr(0, count), at);
  unwritten.erase(0, count);
}

// Whether |handle| is a plain file on a disk with no other name: not a
// link, a junction, a directory or a device that someone else put in the
// batch file's place.
bool IsOwnPlainFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return false;
  constexpr DWORD kRefused =
      FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY |
      FILE_ATTRIBUTE_DEVICE;
  return (information.dwFileAttributes & kRefused) == 0 &&
         information.nNumberOfLinks <= 1;
}

}  // namespace

void OpenForReading(const Text& name, CallSite at) {
  CloseAllFiles();
  const HANDLE handle =
      CreateFileW(WideFromCp437(name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    ReportRunTimeError(
        FileFailureOf(GetLastError(), FileOperation::kOpenForReading), at);
  }
  g_file.handle.Reset(handle);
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
  // Not truncated on opening: a file that is not ours must stay as it is.
  // A reparse point is opened itself, not what it leads to.
  const HANDLE handle = CreateFileW(
      WideFromCp437(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    ReportRunTimeError(
        FileFailureOf(GetLastError(), FileOperation::kOpenForWriting), at);
  }
  g_file.handle.Reset(handle);
  if (!IsOwnPlainFile(handle)) {
    g_file.handle.Close();
    ReportRunTimeError(k75, at);
  }
  if (!SetEndOfFile(handle)) {
    const Failure failure =
        FileFailureOf(GetLastError(), FileOperation::kOpenForWriting);
    g_file.handle.Close();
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
  if (!g_file.handle.is_open()) return;
  if (g_file.writing) WriteOut(/*all=*/true, at);
  Forget();
  if (const DWORD error = g_file.handle.Close(); error != 0) {
    ReportRunTimeError(FileFailureOf(error, FileOperation::kTransfer), at);
  }
}

void DeleteFile(const Text& name, CallSite at) {
  if (!DeleteFileW(WideFromCp437(name).c_str())) {
    ReportRunTimeError(FileFailureOf(GetLastError(), FileOperation::kDelete),
                       at);
  }
}

void CloseAllFiles() {
  if (g_file.writing && g_file.handle.is_open()) {
    std::string_view rest = g_file.unwritten;
    while (!rest.empty()) {
      DWORD written = 0;
      if (!WriteFile(g_file.handle.get(), rest.data(),
                     static_cast<DWORD>(rest.size()), &written, nullptr) ||
          written == 0) {
        break;
      }
      rest.remove_prefix(written);
    }
  }
  Forget();
  g_file.handle.Close();
}
