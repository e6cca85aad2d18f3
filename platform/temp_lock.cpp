#include "platform/temp_lock.h"

#include <utility>

#include "core/dos_path.h"
#include "core/failure.h"
#include "platform/host/host_files.h"

TempLock::TempLock(TempLock&& other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)) {}

// The system releases the lock with the file's last close; a failed close
// leaves nothing to report.
TempLock::~TempLock() {
  if (file_) CloseHostFile(*file_);
}

TempLock LockTempFolder(const Text& temp, CallSite at) {
  Text name = temp;
  AppendText(name, kLockName, at);
  if (!IsValidFileName(name)) ReportRunTimeError(Failure::kBadFileName, at);
  const HostResult<std::optional<HostFile>> locked = OpenLockedHostFile(name);
  if (locked.failure) ReportRunTimeError(*locked.failure, at);
  return locked.value ? TempLock(*locked.value) : TempLock();
}
