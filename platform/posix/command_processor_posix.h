// The command processor of the POSIX build, in cmd's place: it runs in the
// child process that RunCommandLine (process_posix.cpp) forks, reads the
// batch file and runs each line through /bin/sh -c with the processor's own
// redirections in place. It knows the texts the program inserted into the
// line (see batch_line.h).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/command_line.h"

// What the processor sends the program through the report pipe instead of
// running the batch file, or a line of it.
struct ProcessorReport {
  enum class Kind : int {
    kNotStarted,         // a shell or a process did not start: |error|
    kOutputRefused,      // an output file of its own cannot be written
    kOutputPathMissing,  // the folder of an output file is gone
    kLineRefused,        // no line of the batch file can be run
  };
  Kind kind = Kind::kNotStarted;
  int error = 0;  // an errno
};

// Waits for |child| to end, again when a signal interrupts the wait, and
// leaves its status in |status|.
void WaitForChild(pid_t child, int* status);

// Runs the batch file |batch_path| (none: its DOS path names no host path),
// which the program wrote with |inserted| in it; |directory_host| is the
// host path that |inserted.directory| names. Only a regular file of the
// user's own is run, and only when every output file of the processor's
// own in it can be written: what cannot is reported through |report_fd|
// before any line runs, as is a start that fails. Ends the process.
[[noreturn]] void ProcessBatchFile(const std::optional<std::string>& batch_path,
                                   const InsertedTexts& inserted,
                                   std::string_view directory_host,
                                   int report_fd);
