#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/plain_text.h"
#include "platform/posix/codeset_posix.h"

void WritePlainText(PlainStream stream, const Text& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char byte : text) {
    if (byte == '\n') {
      out.push_back('\n');
    } else {
      AppendPlainGlyph(out, static_cast<unsigned char>(byte));
    }
  }
  const int fd = stream == PlainStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  std::string_view rest = out;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    // Nobody reads what cannot be written; there is no one left to tell.
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}
