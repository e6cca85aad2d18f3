// The one table from the error codes of the Win32 file calls to the
// program's failure numbers. Pure code without <windows.h>.
#pragma once

#include <cstdint>

#include "core/failure.h"

// What a failing call was doing: the same error means different failures
// when opening for reading, opening for writing, moving bytes or deleting.
enum class FileOperation { kOpenForReading, kOpenForWriting, kTransfer, kDelete };

// The failure of |error| (a GetLastError code) met while doing |operation|.
Failure FileFailureOf(std::uint32_t error, FileOperation operation);
