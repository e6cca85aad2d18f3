#include "platform/temp_lock.h"

#include "core/dos_path.h"
#include "core/failure.h"

TempLock LockTempFolder(const Text& temp, CallSite at) {
  Text name = temp;
  AppendText(name, kLockName, at);
  if (!IsValidFileName(name)) ReportRunTimeError(Failure::kBadFileName, at);
  const HostResult<std::optional<HostFile>> locked = OpenLockedHostFile(name);
  if (locked.failure) ReportRunTimeError(*locked.failure, at);
  return locked.value ? TempLock(*locked.value) : TempLock();
}
