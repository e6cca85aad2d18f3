// The one way a fuzz target reports a broken invariant: where it broke, then
// abort, which libFuzzer turns into a saved crash input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <source_location>

inline void Check(bool condition,
                  std::source_location at = std::source_location::current()) {
  if (condition) return;
  std::fprintf(stderr, "broken invariant at %s:%u\n", at.file_name(),
               static_cast<unsigned>(at.line()));
  std::abort();
}
