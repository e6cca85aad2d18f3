// The current drive and directory on Windows: the drive letter and the long
// form from the current directory, the short form from GetShortPathName.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/wide_text.h"
#include "platform/host/host_directory.h"
#include "platform/windows/code_page_windows.h"
#include "platform/windows/wide_calls_windows.h"

namespace {

// The DOS error code shown in the failure line: invalid drive, the code the
// short-name query of DOS reports for a drive it does not know.
constexpr std::int16_t kInvalidDrive = 15;

struct ErrorCode {
  DWORD error;
  std::int16_t dos_code;
};
constexpr ErrorCode kDosCodes[] = {
    {ERROR_FILE_NOT_FOUND, 3},  // current directory removed: path not found
    {ERROR_PATH_NOT_FOUND, 3},    {ERROR_ACCESS_DENIED, 5},
    {ERROR_NOT_ENOUGH_MEMORY, 8}, {ERROR_OUTOFMEMORY, 8},
};

std::int16_t DosCodeOf(DWORD error) {
  for (const ErrorCode& entry : kDosCodes) {
    if (entry.error == error) return entry.dos_code;
  }
  return kInvalidDrive;
}

// "X:\" at the start of a path with a drive letter; nothing for a UNC path.
std::optional<int> DriveOf(const std::wstring& path) {
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') {
    return std::nullopt;
  }
  const wchar_t letter = path[0];
  if (letter >= L'A' && letter <= L'Z') return letter - L'A';
  if (letter >= L'a' && letter <= L'z') return letter - L'a';
  return std::nullopt;
}

// The path behind "X:\", without a trailing backslash.
std::wstring WorkingPartOf(const std::wstring& path) {
  std::wstring part = path.substr(3);
  while (!part.empty() && part.back() == L'\\') part.pop_back();
  return part;
}

}  // namespace

DirectoryLookup LookUpWorkingDirectory() {
  DirectoryLookup lookup;
  const std::optional<std::wstring> current =
      WideResult([](wchar_t* buffer, DWORD size) {
        return GetCurrentDirectoryW(size, buffer);
      });
  if (!current) {
    lookup.error_code = DosCodeOf(GetLastError());
    return lookup;
  }
  const std::optional<int> drive = DriveOf(*current);
  if (!drive) {
    lookup.error_code = kInvalidDrive;
    return lookup;
  }

  // A long form that cmd cannot be given as it is (outside code page 437
  // or the console's) counts as blank.
  const Text long_form =
      SpelledForCommand(WorkingPartOf(*current)).value_or(Text());
  const auto short_form = [&current, &lookup]() -> Text {
    const std::optional<std::wstring> short_path = ShortPathOf(*current);
    if (!short_path) {
      lookup.error_code = DosCodeOf(GetLastError());
      return {};
    }
    const std::wstring part =
        DriveOf(*short_path) ? WorkingPartOf(*short_path) : std::wstring();
    // Without short names on the volume the long name comes back: each
    // character code page 437 lacks shows as '?'.
    return Cp437ShownFromWide(part);
  };
  lookup.directory = {*drive, ChooseWorkingPath(long_form, short_form)};
  return lookup;
}
