// The one place on POSIX where the errno of a file call becomes a failure
// number: the table of rows, and the two errors whose failure depends on
// the place (a directory missing on the way, no free inode left).
#pragma once

#include <string>

#include "core/file_errors.h"

// The failure of |error| (an errno) met while doing |operation|.
Failure FileFailureOfErrno(int error, FileOperation operation);

// The failure of |error| met while opening |path| for |operation|: ENOENT
// is 76 when a directory on the way is missing; on opening for writing,
// ENOSPC is 67 when the file system has no free inode left (a directory with
// no room for another entry); else as FileFailureOfErrno.
Failure FileFailureOfOpening(int error, const std::string& path,
                             FileOperation operation);
