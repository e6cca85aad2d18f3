#include <unistd.h>

#include <string>

#include "platform/plain_text.h"
#include "platform/posix/codeset_posix.h"
#include "platform/posix/descriptor_posix.h"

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
  WriteAll(stream == PlainStream::kOutput ? STDOUT_FILENO : STDERR_FILENO, out);
}
