#include <windows.h>

#include <string>

#include "core/cp437.h"
#include "core/utf8.h"
#include "platform/host/host_plain_text.h"
#include "platform/windows/handle_windows.h"

namespace {

LostOutput LostOfError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return LostOutput::kDiskFull;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:             // Windows: the reader has gone
    case ERROR_PIPE_NOT_CONNECTED:  // Wine: the same
    case ERROR_INVALID_HANDLE:
      return LostOutput::kClosed;
    default:
      return LostOutput::kWriteError;
  }
}

// The console keeps its own code page: its wide calls show every glyph.
LostOutput WriteToConsole(HANDLE console, const Text& text) {
  std::wstring wide;
  for (const char byte : text) {
    if (byte == '\n') {
      wide += L"\r\n";
    } else {
      wide.push_back(
          static_cast<wchar_t>(GlyphOf(static_cast<unsigned char>(byte))));
    }
  }
  for (std::size_t at = 0; at < wide.size();) {
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + at,
                       static_cast<DWORD>(wide.size() - at), &written,
                       nullptr) ||
        written == 0) {
      return LostOfError(GetLastError());
    }
    at += written;
  }
  return LostOutput::kNone;
}

// Whether |file| is a file on a disk whose writing starts at its beginning:
// one that a redirection has just made or emptied.
bool IsFileAtItsStart(HANDLE file) {
  LARGE_INTEGER position{};
  return GetFileType(file) == FILE_TYPE_DISK &&
         SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT) &&
         position.QuadPart == 0;
}

// A file or a pipe gets UTF-8: code page 437 there would be read as the
// ANSI code page, "Einträge" as "Eintr„ge". A new file begins with the byte
// order mark by which every Notepad, Wine's too, knows UTF-8; a pipe and a
// file appended to get none.
LostOutput WriteToFile(HANDLE file, const Text& text) {
  std::string bytes = IsFileAtItsStart(file) ? "\xEF\xBB\xBF" : "";
  bytes.reserve(bytes.size() + text.size() * 2);
  for (const char byte : text) {
    if (byte == '\n') {
      bytes += "\r\n";
    } else {
      AppendUtf8(bytes, GlyphOf(static_cast<unsigned char>(byte)));
    }
  }
  return WriteAll(file, bytes) ? LostOutput::kNone
                               : LostOfError(GetLastError());
}

}  // namespace

void PreparePlainStreams() {}

LostOutput WriteHostPlainText(PlainStream stream, const Text& text) {
  const HANDLE handle = GetStdHandle(
      stream == PlainStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    return LostOutput::kClosed;
  }
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) ? WriteToConsole(handle, text)
                                       : WriteToFile(handle, text);
}
