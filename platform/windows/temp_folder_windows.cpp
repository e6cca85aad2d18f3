// TEMP on Windows: always set by the system; an unset TEMP keeps its old
// meaning, the root of the current drive.
#include <windows.h>

#include <string>

#include "core/wide_text.h"
#include "platform/environment.h"
#include "platform/temp_folder.h"

Text TempValue() { return GetEnvironmentValue("TEMP"); }

bool TempIsUsersOwnFolder() { return false; }

void PrepareTempFolder(CallSite) {}

TempState StateOfTempFolder() {
  const Text value = TempValue();
  const std::wstring folder = WideFromCp437(value.empty() ? "\\" : value);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return TempState::kMissing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return TempState::kNotAFolder;
  }
  // Whether a file can be made there is known only by making one, which is
  // removed at once.
  wchar_t probe[MAX_PATH + 1];
  if (GetTempFileNameW(folder.c_str(), L"fol", 0, probe) == 0) {
    return TempState::kNotWritable;
  }
  DeleteFileW(probe);
  return TempState::kUsable;
}
