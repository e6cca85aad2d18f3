// Win32 calls that fill a wide buffer, wrapped once: the current directory,
// short paths and environment values, each as a whole std::wstring.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Runs |call| with a buffer and its size, as the Win32 calls that say how
// long the buffer must be when it is too short; nothing when the call
// fails (gives 0). GetLastError() then tells why.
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

// The short (8.3) form of the existing file or folder |path|; nothing when
// it cannot be found. On a volume without short names it is the path again.
std::optional<std::wstring> ShortPathOf(const std::wstring& path);

// The value of the environment variable |name|; empty when it is not set.
std::wstring WideEnvironmentValue(const wchar_t* name);
