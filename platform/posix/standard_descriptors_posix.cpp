#include "platform/posix/standard_descriptors_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void OpenMissingStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened =
        ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened < 0) continue;  // nothing better to put there
    // The lowest free number: |fd| itself, as the lower ones are open.
    if (opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}
