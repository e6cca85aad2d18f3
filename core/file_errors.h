// The machinery from an OS error of a file call to a failure number. Each
// platform keeps its own rows (errno on POSIX: platform/posix/
// file_errors_posix.cpp; GetLastError on Windows: platform/windows/
// file_errors_windows.cpp); the lookup is this one. Pure code.
#pragma once

#include <cstdint>
#include <span>

#include "core/failure.h"

// What a failing call was doing: the same OS error means different failures
// when opening for reading, opening for writing, moving bytes or deleting.
enum class FileOperation {
  kOpenForReading,
  kOpenForWriting,
  kTransfer,
  kDelete
};

// The failures of one OS error code, one for each operation.
struct FileErrorRow {
  std::int64_t error;
  Failure open_for_reading;
  Failure open_for_writing;
  Failure transfer;  // reading, writing, closing
  Failure delete_file;
};

// A row written with the failure numbers themselves, as a table reads best:
// Row(ENOENT, 53, 53, 75, 53). A number that is no failure does not compile.
consteval FileErrorRow Row(std::int64_t error, int reading, int writing,
                           int transfer, int deleting) {
  return {error, FailureNumbered(reading), FailureNumbered(writing),
          FailureNumbered(transfer), FailureNumbered(deleting)};
}

// A platform's table: its rows, and the row of every code they do not name.
struct FileErrorTable {
  std::span<const FileErrorRow> rows;
  FileErrorRow others;
};

// The failure of the OS error |error| met while doing |operation|: from the
// first row of |table| that names |error|, else from its |others| row.
Failure FailureOfFileError(const FileErrorTable& table, std::int64_t error,
                           FileOperation operation);
