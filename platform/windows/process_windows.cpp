// RunCommandLine on Windows: the command line goes through CreateProcess to
// the interpreter that COMSPEC names by its full path, else to the system's
// cmd.exe, and the program waits for it. The batch file already holds its
// line escaped for cmd (command_text.h).
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/command_line.h"
#include "core/failure.h"
#include "core/wide_text.h"
#include "platform/host/host_terminal.h"
#include "platform/process.h"
#include "platform/windows/batch_cleanup_windows.h"
#include "platform/windows/cmd_path_windows.h"
#include "platform/windows/handle_windows.h"
#include "platform/windows/interpreter_windows.h"
#include "platform/windows/output_file_windows.h"
#include "platform/windows/wide_calls_windows.h"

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

// The interpreter by its full path: COMSPEC when it is one, else the system
// directory's cmd.exe. Read in wide characters: CreateProcess takes them,
// so no code page stands between.
std::optional<std::wstring> Interpreter() {
  if (std::optional<std::wstring> named =
          InterpreterOfComspec(WideEnvironmentValue(L"COMSPEC"))) {
    return named;
  }
  std::optional<std::wstring> system =
      WideResult([](wchar_t* buffer, DWORD size) {
        return GetSystemDirectoryW(buffer, size);
      });
  if (system) *system += L"\\cmd.exe";
  return system;
}

// What cmd is given: delayed expansion off, so that no registry setting
// turns a '!' of the directory or of TEMP into a variable; behind "/c" the
// batch file's path in quotes, inside a second pair that cmd takes off, so
// that blanks, '&', '^' and the like stay part of the path.
std::wstring InterpreterLine(const std::wstring& batch_path) {
  return L"cmd /v:off /c \"\"" + batch_path + L"\"\"";
}

// Whether cmd's redirections of the batch line can write both output
// files in |temp|.
bool OutputFilesWritable(const Text& temp) {
  for (const char* name : {kOutputFileName, kErrorFileName}) {
    Text path = temp;
    path += name;
    if (!OutputFileIsWritable(path)) return false;
  }
  return true;
}

}  // namespace

CommandEnd RunCommandLine(const Text& command_line,
                          const InsertedTexts& inserted, CallSite at) {
  const std::string_view batch_path = BatchPathOf(command_line, at);
  const std::optional<std::wstring> application = Interpreter();
  if (!application) ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  // Never another batch file than the one just written.
  const std::optional<std::wstring> path_for_cmd =
      PathForCmdLine(WideFromCp437(batch_path));
  if (!path_for_cmd) ReportRunTimeError(Failure::kPathNotFound, at);
  std::wstring line = InterpreterLine(*path_for_cmd);
  // cmd would say so where the command's output would show and run
  // nothing; the caller says it on its status line instead.
  if (inserted.temp && !OutputFilesWritable(*inserted.temp)) {
    return CommandEnd::kOutputRefused;
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  HandConsoleToCommand();
  const BOOL started =
      CreateProcessW(application->c_str(), line.data(), nullptr, nullptr, TRUE,
                     0, nullptr, nullptr, &startup, &process);
  const DWORD error = started ? 0 : GetLastError();
  if (started) {
    const OwnedHandle thread(process.hThread);
    const OwnedHandle child(process.hProcess);
    const BatchFileCleanup cleanup(WideFromCp437(batch_path), child.get());
    WaitForSingleObject(child.get(), INFINITE);  // its exit code says nothing
  }
  TakeConsoleBack();
  if (!started) ReportRunTimeError(FailureOfStartError(error), at);
  return CommandEnd::kRan;
}
