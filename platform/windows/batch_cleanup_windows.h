// While cmd runs an entry, closing the console window ends the program
// within a few seconds, as logging off and shutting down do (a console
// handler receives those two only in a process that loads no user32, as
// this one). The batch file is deleted first, as after a normal return; on
// POSIX a hang-up does the same.
#pragma once

#include <windows.h>

#include <string>

// Deletes |batch_path| when the console closes or the session ends, for as
// long as it lives. |interpreter| is cmd's process, waited for a moment
// should it still hold the batch file.
class BatchFileCleanup {
 public:
  BatchFileCleanup(const std::wstring& batch_path, HANDLE interpreter);
  ~BatchFileCleanup();
  BatchFileCleanup(const BatchFileCleanup&) = delete;
  BatchFileCleanup& operator=(const BatchFileCleanup&) = delete;
};

// The console handler: deletes the batch file of a living BatchFileCleanup
// on CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT and CTRL_SHUTDOWN_EVENT, once.
// FALSE for every event, so that the handlers installed before it (the
// console's restoring, then the system's end of the process) follow.
BOOL WINAPI DeleteBatchFileOnClose(DWORD event);
