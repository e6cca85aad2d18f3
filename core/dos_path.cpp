/*
 * Works on DOS paths purely as text, without asking the file system. HostPathOf does not check
 * names; that is left to IsValidFileName.
 */
#include "core/dos_path.h"

#include <algorithm>
#include <cstddef>

namespace {

bool IsLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

bool StartsDrivePath(std::string_view text, std::size_t at) {
  // The min keeps the unsigned subtraction from wrapping: size 4 with |at| 10 gives 0, hence
  // false.
  return text.size() - std::min(at, text.size()) >= 3 &&
         (text[at] == 'Z' || text[at] == 'z') && text[at + 1] == ':' &&
         (text[at + 2] == '\\' || text[at + 2] == '/');
}

std::optional<std::string> HostPathOf(std::string_view dos) {
  if (dos.size() >= 2 && dos[1] == ':' && IsLetter(dos[0])) {
    if (dos[0] != 'Z' && dos[0] != 'z') return std::nullopt;
    // "Z:\a\b" ends as "/a/b", but "z:a" as the relative "a".
    dos.remove_prefix(2);
  }
  std::string host(dos);
  for (char& byte : host) {
    if (byte == '\\') byte = '/';
  }
  return host;
}

bool IsValidFileName(std::string_view path) {
  constexpr std::size_t kMaxPathLength = 129;
  if (path.size() > kMaxPathLength) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte < 0x20 ||
        std::string_view("\"*?<>|").find(path[i]) != std::string_view::npos) {
      return false;
    }
    // "C:x" passes; "1:x" and "ab:c" fail.
    if (byte == ':' && !(i == 1 && IsLetter(path[0]))) return false;
  }
  return true;
}
