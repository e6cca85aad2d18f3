// TEMP on Windows: always set by the system; an unset TEMP keeps its old
// meaning, the root of the current drive.
#include <windows.h>

#include <string>

#include "core/failure.h"
#include "core/wide_text.h"
#include "platform/environment.h"
#include "platform/temp_folder.h"
#include "platform/windows/cmd_path_windows.h"
#include "platform/windows/handle_windows.h"

namespace {

constexpr char kName[] = "TEMP";

std::wstring Folder(const Text& value) {
  return WideFromCp437(value.empty() ? "\\" : value);
}

// Whether cmd can be given the batch file in |value| in a form that it
// does not expand.
bool CmdKeepsFolder(const Text& value) {
  return value.empty() || PathForCmdLine(Folder(value)).has_value();
}

}  // namespace

Text TempValue() { return GetEnvironmentValue(kName); }

void PrepareTempFolder(CallSite at) {
  if (!EnvironmentValueIsSpelled(kName) || !CmdKeepsFolder(TempValue())) {
    ReportRunTimeError(Failure::kPathNotFound, at);
  }
}

TempState StateOfTempFolder() {
  if (!EnvironmentValueIsSpelled(kName)) return TempState::kNotInCodePage;
  const Text value = TempValue();
  const std::wstring folder = Folder(value);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return TempState::kMissing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return TempState::kNotAFolder;
  }
  if (!CmdKeepsFolder(value)) return TempState::kExpandedByCmd;
  // Whether a file can be made there is known only by making one, which is
  // removed at once.
  wchar_t probe[MAX_PATH + 1];
  if (GetTempFileNameW(folder.c_str(), L"fol", 0, probe) == 0) {
    return TempState::kNotWritable;
  }
  DeleteFileW(probe);
  return TempState::kUsable;
}

FolderInTheWay FolderInTheWayOfTemp() { return {}; }

TempFileState StateOfTempFile(const Text& name) {
  const std::wstring path = WideFromCp437(name);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // Any other error is the start's to report with the failure of its step.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return GetLastError() == ERROR_ACCESS_DENIED ? TempFileState::kNoAccess
                                                 : TempFileState::kUsable;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return TempFileState::kLink;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return TempFileState::kFolder;
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return TempFileState::kReadOnly;
  }
  // Shared in every way, so that only a holder that shares no writing
  // refuses it; opened as it is, never emptied.
  const OwnedHandle file(CreateFileW(
      path.c_str(), GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.is_open()) {
    switch (GetLastError()) {
      case ERROR_SHARING_VIOLATION:
        return TempFileState::kHeld;
      case ERROR_ACCESS_DENIED:
        return TempFileState::kNoAccess;
      default:
        return TempFileState::kUsable;
    }
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.get(), &information)) {
    return TempFileState::kSpecial;
  }
  return information.nNumberOfLinks > 1 ? TempFileState::kSecondName
                                        : TempFileState::kUsable;
}
