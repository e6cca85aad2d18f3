/*
 * Maps a DOS path to a host path by dropping the drive prefix, then turning backslashes into
 * slashes.
 */
#include "system/dos_path.h"

namespace {

bool IsLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

std::optional<std::string> HostPathOf(std::string_view dos) {
  if (dos.size() >= 2 && dos[1] == ':' && IsLetter(dos[0])) {
    if (dos[0] != 'Z' && dos[0] != 'z') return std::nullopt;
    // "Z:\a" becomes "/a", but "Z:a" becomes the relative "a".
    dos.remove_prefix(2);
  }
  std::string host(dos);
  for (char& byte : host) {
    if (byte == '\\') byte = '/';
  }
  return host;
}
