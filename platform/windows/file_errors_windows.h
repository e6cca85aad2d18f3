// The rows from the error codes of the Win32 file calls to the program's
// failure numbers. The codes stand by number, so no Windows header is
// needed: the unit tests of both builds compile this table, and the
// POSIX build tests it on Linux (see cmake/sources.cmake).
#pragma once

#include <cstdint>

#include "core/file_errors.h"

// The failure of |error| (a GetLastError code) met while doing |operation|.
Failure FileFailureOfWin32Error(std::uint32_t error, FileOperation operation);
