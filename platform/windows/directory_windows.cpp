// The current drive and directory on Windows: the drive letter and the long
// form from the current directory, the short form from GetShortPathName.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/cp437.h"
#include "core/wide_text.h"
#include "platform/directory_lookup.h"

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

// A Win32 call that fills a wide buffer and says how long it must be.
template <typename Call>
std::optional<std::wstring> WideResult(Call call) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(length + 1);
  }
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

  // A long form that code page 437 cannot hold counts as blank.
  const Text long_form =
      Cp437FromWide(WorkingPartOf(*current)).value_or(Text());
  const auto short_form = [&current, &lookup]() -> Text {
    const std::optional<std::wstring> short_path =
        WideResult([&current](wchar_t* buffer, DWORD size) {
          return GetShortPathNameW(current->c_str(), buffer, size);
        });
    if (!short_path) {
      lookup.error_code = DosCodeOf(GetLastError());
      return {};
    }
    const std::wstring part =
        DriveOf(*short_path) ? WorkingPartOf(*short_path) : std::wstring();
    if (const std::optional<Text> text = Cp437FromWide(part)) return *text;
    // Without short names on the volume the long name comes back: each
    // character code page 437 lacks shows as '?'.
    Text shown;
    for (const wchar_t c : part) {
      const std::optional<Text> one = Cp437FromWide(std::wstring(1, c));
      shown += one ? *one : Text("?");
    }
    return shown;
  };
  lookup.directory = {*drive, ChooseWorkingPath(long_form, short_form)};
  return lookup;
}
