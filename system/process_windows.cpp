// RunCommandLine on Windows: the command line goes through CreateProcess to
// the interpreter that COMSPEC names, and the program waits for it.
#include <windows.h>

#include <string>
#include <string_view>

#include "system/environment.h"
#include "system/failure.h"
#include "system/process.h"
#include "system/terminal.h"
#include "system/wide_text_windows.h"

namespace {

constexpr std::size_t kMaxCommandLine = 124;
constexpr std::string_view kInterpreterCall = "cmd /c ";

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
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

void RunCommandLine(const Text& command_line, const InsertedTexts& /*inserted*/,
                    CallSite at) {
  if (command_line.size() > kMaxCommandLine ||
      !std::string_view(command_line).starts_with(kInterpreterCall)) {
    ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  }
  const Text interpreter = GetEnvironmentValue("COMSPEC");
  const std::wstring application = WideFromCp437(interpreter);
  std::wstring line = InterpreterLine(
      std::string_view(command_line).substr(kInterpreterCall.size()));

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
