#include <windows.h>

#include <string>

#include "core/cp437.h"
#include "platform/plain_text.h"
#include "platform/windows/handle_windows.h"

void WritePlainText(PlainStream stream, const Text& text) {
  const HANDLE handle = GetStdHandle(
      stream == PlainStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) {
    std::string bytes;
    for (const char byte : text) {
      if (byte == '\n') bytes.push_back('\r');
      bytes.push_back(byte);
    }
    WriteAll(handle, bytes);
    return;
  }
  std::wstring wide;
  for (const char byte : text) {
    if (byte == '\n') {
      wide += L"\r\n";
    } else {
      wide.push_back(
          static_cast<wchar_t>(GlyphOf(static_cast<unsigned char>(byte))));
    }
  }
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                nullptr);
}
