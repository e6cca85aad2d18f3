/*
 * Drops every quote from a COMSPEC value and passes the rest on only when it starts with a drive's
 * root or a server's name. The file itself is not looked for, so a full path to nothing passes
 * too.
 */
#include "platform/windows/interpreter_windows.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsFullPath(std::wstring_view path) {
  if (path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' &&
      IsSeparator(path[2])) {
    return true;
  }
  // A network path names its server; two separators alone name nothing.
  return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
         !IsSeparator(path[2]);
}

}  // namespace

std::optional<std::wstring> InterpreterOfComspec(std::wstring_view comspec) {
  std::wstring path;
  for (const wchar_t c : comspec) {
    if (c != L'"') path += c;
  }
  if (!IsFullPath(path)) return std::nullopt;
  return path;
}
