#include "platform/windows/wide_calls_windows.h"

std::optional<std::wstring> ShortPathOf(const std::wstring& path) {
  return WideResult([&path](wchar_t* buffer, DWORD size) {
    return GetShortPathNameW(path.c_str(), buffer, size);
  });
}

std::wstring WideEnvironmentValue(const wchar_t* name) {
  // An empty value gives 0 as an unset one does: both are the empty text.
  return WideResult([name](wchar_t* buffer, DWORD size) {
           return GetEnvironmentVariableW(name, buffer, size);
         })
      .value_or(std::wstring());
}
