// What each platform finds of the current drive and directory, for
// QueryWorkingDirectory (directory.cpp), which reports a failure.
#pragma once

#include <cstdint>
#include <optional>

#include "core/working_directory.h"

struct DirectoryLookup {
  WorkingDirectory directory;
  // Set when not even the short form could be found: the DOS error code of
  // the query that failed (3 for a directory that was removed).
  std::optional<std::int16_t> error_code;
};

// The drive and the long form when it is neither empty nor blanks only,
// else the short form (see ChooseWorkingPath).
DirectoryLookup LookUpWorkingDirectory();
