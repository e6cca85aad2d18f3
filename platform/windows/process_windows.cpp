// RunCommandLine on Windows: the command line goes through CreateProcess to
// the interpreter that COMSPEC names, and the program waits for it. The
// batch file already holds its line escaped for cmd (command_text.h).
#include <windows.h>

#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/wide_text.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/windows/handle_windows.h"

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

}  // namespace

void RunCommandLine(const Text& command_line, const InsertedTexts&,
                    CallSite at) {
  const std::string_view batch_path = BatchPathOf(command_line, at);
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
