#include "platform/windows/batch_cleanup_windows.h"

namespace {

// cmd gets the close event as well and ends; the system gives the handlers
// five seconds in all.
constexpr DWORD kWaitForInterpreter = 2000;

// What the handler reads on its own thread; written under the lock.
struct PendingCleanup {
  SRWLOCK lock = SRWLOCK_INIT;
  bool armed = false;
  std::wstring batch_path;
  HANDLE interpreter = nullptr;
};
PendingCleanup g_cleanup;

}  // namespace

BatchFileCleanup::BatchFileCleanup(const std::wstring& batch_path,
                                   HANDLE interpreter) {
  AcquireSRWLockExclusive(&g_cleanup.lock);
  g_cleanup.batch_path = batch_path;
  g_cleanup.interpreter = interpreter;
  g_cleanup.armed = true;
  ReleaseSRWLockExclusive(&g_cleanup.lock);
  // Called before the handlers installed earlier.
  SetConsoleCtrlHandler(DeleteBatchFileOnClose, TRUE);
}

BatchFileCleanup::~BatchFileCleanup() {
  SetConsoleCtrlHandler(DeleteBatchFileOnClose, FALSE);
  AcquireSRWLockExclusive(&g_cleanup.lock);
  g_cleanup.armed = false;
  g_cleanup.interpreter = nullptr;
  ReleaseSRWLockExclusive(&g_cleanup.lock);
}

BOOL WINAPI DeleteBatchFileOnClose(DWORD event) {
  if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT &&
      event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  AcquireSRWLockExclusive(&g_cleanup.lock);
  if (g_cleanup.armed) {
    g_cleanup.armed = false;
    const wchar_t* path = g_cleanup.batch_path.c_str();
    // cmd may be reading its line just then.
    if (!DeleteFileW(path) && GetLastError() == ERROR_SHARING_VIOLATION &&
        g_cleanup.interpreter != nullptr) {
      WaitForSingleObject(g_cleanup.interpreter, kWaitForInterpreter);
      DeleteFileW(path);
    }
  }
  ReleaseSRWLockExclusive(&g_cleanup.lock);
  return FALSE;
}
