// Two launchers of one user in one TEMP (a second terminal, the projector
// and the laptop screen): while one of them runs an entry, the other must
// not touch its batch file or its output files. The lock is on the file
// ~zeig_pr.lck in TEMP, and the system releases it when its holder ends,
// however it ends, so a launcher that died blocks nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>

#include "core/text.h"

// The lock while it is held; it goes with its owner. The file under it is
// the platform's (platform/host/host_files.h), kept out of this header so
// that control/ never meets a primitive.
class TempLock {
 public:
  TempLock() = default;
  TempLock(TempLock&& other) noexcept;
  TempLock& operator=(TempLock&&) = delete;
  TempLock(const TempLock&) = delete;
  TempLock& operator=(const TempLock&) = delete;
  ~TempLock();

  // Whether this launcher holds the lock.
  bool held() const { return file_.has_value(); }

 private:
  friend TempLock LockTempFolder(const Text& temp, CallSite at);
  explicit TempLock(std::intptr_t file) : file_(file) {}

  std::optional<std::intptr_t> file_;  // a HostFile
};

// The lock file's name in TEMP.
inline constexpr char kLockName[] = "\\~zeig_pr.lck";

// Takes the lock of the folder |temp| without waiting; not held when
// another launcher holds it. The lock file is made as the batch file is,
// with its failures (64, 67, 70, 75, 76), and one that is not a regular
// file of the user's own is refused with 75.
TempLock LockTempFolder(const Text& temp, CallSite at = CallSite::current());
