// Files of the user's own in TEMP, which may be a shared directory: the
// batch file and the command's output files that the program writes, and
// the batch file that its command processor runs, must not be anything
// that someone else put in their place.
#pragma once

#include <string>

#include "platform/posix/descriptor_posix.h"

// Whether |fd| is open on a regular file of this user: no FIFO, device,
// directory, and no file of another user.
bool IsOwnRegularFile(int fd);

// What OpenOwnFileForWriting came to.
struct OwnFileOpening {
  enum class Outcome {
    kOpen,        // |file| is open for writing, and empty
    kOpenFailed,  // open() failed with |error|
    kRefused,     // not a regular file of this user with no other name
    kNotEmptied,  // emptying it failed with |error|
  };
  Outcome outcome = Outcome::kOpenFailed;
  Descriptor file;
  int error = 0;
};

// Creates |path| readable and writable by its owner only, or opens it when
// it is there, without following a symbolic link and without waiting for
// the reader of a FIFO. Only a regular file of this user with no second
// name is kept and emptied, so that what the program writes cannot end up
// in another file; anything else is left as it is.
OwnFileOpening OpenOwnFileForWriting(const std::string& path);

// Opens |path| as OpenOwnFileForWriting does, but leaves what it holds:
// kOpen then means that it is open for writing and could be emptied. For
// looking at several files before any of them loses its contents.
OwnFileOpening OpenOwnFileAsItIs(const std::string& path);
