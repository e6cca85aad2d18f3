// RunCommandLine on Windows: the command line goes through CreateProcess to
// the interpreter that COMSPEC names, and the program waits for it.
#include <windows.h>

#include <string>
#include <string_view>

#include "core/cmd_escaping.h"
#include "core/failure.h"
#include "core/wide_text.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/windows/file_errors_windows.h"

namespace {

Failure FailureOfStartError(DWORD error) {
  switch (error) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
      return Failure::kOutOfMemory;
    default:
      return Failure::kIllegalFunctionCall;
  }
}

// What cmd is given behind "/c": the batch file's path in quotes, inside a
// second pair that cmd takes off, so that blanks, '&', '^' and the like in
// TEMP stay part of the path.
std::wstring InterpreterLine(std::string_view batch_path) {
  std::wstring line = WideFromCp437(kInterpreterCall);
  line += L"\"\"";
  line += WideFromCp437(batch_path);
  line += L"\"\"";
  return line;
}

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

[[noreturn]] void FailOnBatchFile(FileOperation operation, CallSite at) {
  ReportRunTimeError(FileFailureOf(GetLastError(), operation), at);
}

// cmd parses the batch line itself: where the directory or TEMP holds
// characters it reads as more than themselves, the batch file is written
// again with them escaped. It is opened as the file layer opens it: no
// reparse point followed, no file with a second name.
void EscapeBatchFileForCmd(std::string_view batch_path,
                           const InsertedTexts& inserted, CallSite at) {
  if (!NeedsEscapingForCmd(inserted.directory) &&
      !NeedsEscapingForCmd(inserted.temp)) {
    return;
  }
  const OwnedHandle file(CreateFileW(
      WideFromCp437(batch_path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
      nullptr, OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    FailOnBatchFile(FileOperation::kOpenForWriting, at);
  }
  BY_HANDLE_FILE_INFORMATION information{};
  constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT |
                             FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
  if (GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & kRefused) != 0 ||
      information.nNumberOfLinks > 1) {
    ReportRunTimeError(Failure::kPathFileAccessError, at);
  }
  std::string contents;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    contents.append(buffer, got);
  }
  std::string_view line = contents;
  if (line.ends_with("\r\n")) line.remove_suffix(2);
  const Text escaped = EscapeInsertedTextsForCmd(line, inserted) + "\r\n";
  if (escaped == contents) return;
  DWORD written = 0;
  if (SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) ==
          INVALID_SET_FILE_POINTER ||
      !WriteFile(file.get(), escaped.data(),
                 static_cast<DWORD>(escaped.size()), &written, nullptr) ||
      !SetEndOfFile(file.get())) {
    FailOnBatchFile(FileOperation::kTransfer, at);
  }
  if (written != escaped.size()) ReportRunTimeError(Failure::kDiskFull, at);
}

}  // namespace

void RunCommandLine(const Text& command_line, const InsertedTexts& inserted,
                    CallSite at) {
  const std::string_view batch_path = BatchPathOf(command_line, at);
  EscapeBatchFileForCmd(batch_path, inserted, at);
  const Text interpreter = GetEnvironmentValue("COMSPEC");
  const std::wstring application = WideFromCp437(interpreter);
  std::wstring line = InterpreterLine(batch_path);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  HandConsoleToCommand();
  // Without COMSPEC, CreateProcess finds cmd.exe by the line's first word.
  const BOOL started = CreateProcessW(
      interpreter.empty() ? nullptr : application.c_str(), line.data(),
      nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  const DWORD error = started ? 0 : GetLastError();
  if (started) {
    const OwnedHandle thread(process.hThread);
    const OwnedHandle child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);  // its exit code says nothing
  }
  TakeConsoleBack();
  if (!started) ReportRunTimeError(FailureOfStartError(error), at);
}
