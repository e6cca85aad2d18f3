/*
 * Picks the row for the error first, then that row's failure for the operation.
 */
#include "core/file_errors.h"

Failure FailureOfFileError(const FileErrorTable& table, std::int64_t error,
                           FileOperation operation) {
  // Starting from |others| keeps |row| valid when no row matches, even in an empty table.
  const FileErrorRow* row = &table.others;
  for (const FileErrorRow& candidate : table.rows) {
    if (candidate.error == error) {
      row = &candidate;
      break;
    }
  }
  switch (operation) {
    case FileOperation::kOpenForReading:
      return row->open_for_reading;
    case FileOperation::kOpenForWriting:
      return row->open_for_writing;
    case FileOperation::kTransfer:
      return row->transfer;
    case FileOperation::kDelete:
      return row->delete_file;
  }
  return row->transfer;
}
