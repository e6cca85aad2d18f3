// Cases of a platform's table from OS errors to failure numbers, checked
// against its lookup.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>

#include "core/file_errors.h"

// Short names of the operations, for the tables of cases.
inline constexpr auto kRead = FileOperation::kOpenForReading;
inline constexpr auto kWrite = FileOperation::kOpenForWriting;
inline constexpr auto kTransfer = FileOperation::kTransfer;
inline constexpr auto kDelete = FileOperation::kDelete;

struct FileErrorCase {
  std::int64_t error;
  FileOperation operation;
  Failure expected;
};

inline void ExpectFailures(
    std::span<const FileErrorCase> cases,
    const std::function<Failure(std::int64_t, FileOperation)>& failure_of) {
  for (const FileErrorCase& c : cases) {
    EXPECT_EQ(failure_of(c.error, c.operation), c.expected)
        << "error " << c.error << ", operation "
        << static_cast<int>(c.operation);
  }
}
