/*
 * Turns a text into one string and writes it to standard output or standard error. The errno of a
 * failed write becomes the kind of loss returned. PreparePlainStreams has to run before the
 * program opens files: otherwise a file could get the number of a closed stream and receive the
 * text.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host/host_plain_text.h"
#include "platform/posix/codeset_posix.h"
#include "platform/posix/descriptor_posix.h"
#include "platform/posix/standard_descriptors_posix.h"

namespace {

LostOutput LostOfError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return LostOutput::kDiskFull;
    case EBADF:
    case EPIPE:
      return LostOutput::kClosed;
    default:
      return LostOutput::kWriteError;
  }
}

// While it lives, a reader that has gone makes a write fail with EPIPE
// instead of ending the program by SIGPIPE.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    restore_ = ::sigaction(SIGPIPE, &ignore, &before_) == 0;
  }
  ~PipeSignalIgnored() {
    // Without the check, a failed sigaction in the constructor would lead to installing the zeroed
    // |before_|.
    if (restore_) ::sigaction(SIGPIPE, &before_, nullptr);
  }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction before_ {};
  bool restore_ = false;
};

}  // namespace

void PreparePlainStreams() { HoldClosedStandardDescriptors(); }

LostOutput WriteHostPlainText(PlainStream stream, const Text& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char byte : text) {
    if (byte == '\n') {
      out.push_back('\n');
    } else {
      // Where char is signed, the byte 0xE4 is -28; the cast makes it 228.
      AppendPlainGlyph(out, static_cast<unsigned char>(byte));
    }
  }
  const PipeSignalIgnored pipe_signal_ignored;
  const int fd = stream == PlainStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  // errno is read before the destructor's sigaction can change it.
  return WriteAll(fd, out) ? LostOutput::kNone : LostOfError(errno);
}
