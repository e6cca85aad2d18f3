#include "platform/posix/standard_descriptors_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Opens each closed descriptor of 0, 1 and 2 on /dev/null, standard input
// for reading, the other two with |output_flags|.
void OpenClosedOnDevNull(int output_flags) {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened =
        ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : output_flags);
    if (opened < 0) continue;  // nothing better to put there
    // The lowest free number: |fd| itself, as the lower ones are open.
    if (opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace

void OpenMissingStandardDescriptors() { OpenClosedOnDevNull(O_WRONLY); }

void HoldClosedStandardDescriptors() { OpenClosedOnDevNull(O_RDONLY); }
