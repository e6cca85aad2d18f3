// Two launchers of one user in one TEMP (a second terminal, the projector
// and the laptop screen): while one of them runs an entry, the other must
// not touch its batch file or its output files. The lock is on the file
// ~zeig_pr.lck in TEMP, and the system releases it when its holder ends,
// however it ends, so a launcher that died blocks nothing.
#pragma once

#include <source_location>

#include "core/text.h"
#include "platform/file_primitives.h"

class TempLock {
 public:
  TempLock() = default;
  explicit TempLock(HostFile file) : file_(file) {}

  // Whether this launcher holds the lock.
  bool held() const { return file_.is_open(); }

 private:
  OwnedHostFile file_;
};

// The lock file's name in TEMP.
inline constexpr char kLockName[] = "\\~zeig_pr.lck";

// Takes the lock of the folder |temp| without waiting; not held when
// another launcher holds it. The lock file is made as the batch file is,
// with its failures (64, 67, 70, 75, 76), and one that is not a regular
// file of the user's own is refused with 75.
TempLock LockTempFolder(const Text& temp, CallSite at = CallSite::current());
