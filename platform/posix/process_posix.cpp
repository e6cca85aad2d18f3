// RunCommandLine on POSIX: the program's side of a command. No cmd exists
// here, so the child process is the program's own command processor
// (command_processor_posix.h); the program waits for it. Should a signal
// end the program meanwhile (the terminal closed during a talk), the
// terminal's handlers delete the batch file as the normal return would.
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/dos_path.h"
#include "core/failure.h"
#include "core/working_directory.h"
#include "platform/environment.h"
#include "platform/host/host_terminal.h"
#include "platform/posix/command_processor_posix.h"
#include "platform/posix/current_directory_posix.h"
#include "platform/posix/descriptor_posix.h"
#include "platform/posix/terminal_job_posix.h"
#include "platform/posix/terminal_signals_posix.h"
#include "platform/process.h"

namespace {

// While a command runs, its stops and its end wake the program's wait: a
// handler for SIGCHLD (the default ignores it, and an ignored signal wakes
// nothing), the signal blocked except inside that wait.
class CommandWatch {
 public:
  CommandWatch() {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &before_mask_);
    struct sigaction action {};
    action.sa_handler = OnChildChanged;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, &before_action_);
    waking_ = before_mask_;
    sigdelset(&waking_, SIGCHLD);
  }
  ~CommandWatch() {
    sigaction(SIGCHLD, &before_action_, nullptr);
    sigprocmask(SIG_SETMASK, &before_mask_, nullptr);
  }
  CommandWatch(const CommandWatch&) = delete;
  CommandWatch& operator=(const CommandWatch&) = delete;

  // The signal mask inside the wait.
  const sigset_t& waking() const { return waking_; }

 private:
  static void OnChildChanged(int) {}

  sigset_t before_mask_{};
  sigset_t waking_{};
  struct sigaction before_action_ {};
};

// Takes what waits in the report pipe (non-blocking); false once every copy
// of its write end is gone: closed by exec, or by the end of the processes
// holding it. The first whole report is the one that counts.
bool ReadReports(int report_fd, std::optional<ProcessorReport>& first) {
  for (;;) {
    ProcessorReport report;
    const ssize_t got = read(report_fd, &report, sizeof report);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (got <= 0) return false;
    if (got == static_cast<ssize_t>(sizeof report) && !first) first = report;
  }
}

// Reads the command's start report until the pipe closes and waits for the
// command's end; its exit status says nothing to us. A command that runs as
// a job of its own and stops (Ctrl+Z) takes the program along into the
// stop, also while a batch of several lines still holds the pipe.
std::optional<ProcessorReport> AwaitCommand(pid_t command, int report_fd,
                                            bool as_job,
                                            const CommandWatch& watch) {
  std::optional<ProcessorReport> first;
  bool reading = true;
  bool ended = false;
  for (;;) {
    if (!ended) {
      int status = 0;
      const pid_t got =
          waitpid(command, &status, WNOHANG | (as_job ? WUNTRACED : 0));
      if (got == command && WIFSTOPPED(status)) {
        StopWithCommand();
        continue;
      }
      ended = got == command || (got < 0 && errno != EINTR);
    }
    if (reading) reading = ReadReports(report_fd, first);
    if (ended && !reading) return first;
    fd_set readable;
    FD_ZERO(&readable);
    if (reading) FD_SET(report_fd, &readable);
    pselect(reading ? report_fd + 1 : 0, &readable, nullptr, nullptr, nullptr,
            &watch.waking());
  }
}

Failure FailureOfStartError(int error) {
  return error == ENOMEM || error == EAGAIN ? Failure::kOutOfMemory
                                            : Failure::kIllegalFunctionCall;
}

// What the processor's |report| means for the program: a shell that did not
// start ends it.
CommandEnd EndOfReport(const std::optional<ProcessorReport>& report,
                       CallSite at) {
  if (!report) return CommandEnd::kRan;
  switch (report->kind) {
    case ProcessorReport::Kind::kOutputRefused:
      return CommandEnd::kOutputRefused;
    case ProcessorReport::Kind::kOutputPathMissing:
      return CommandEnd::kOutputPathMissing;
    case ProcessorReport::Kind::kLineRefused:
      return CommandEnd::kLineRefused;
    case ProcessorReport::Kind::kNotStarted:
      break;
  }
  ReportRunTimeError(FailureOfStartError(report->error), at);
}

}  // namespace

CommandEnd RunCommandLine(const Text& command_line,
                          const InsertedTexts& inserted, CallSite at) {
  const std::optional<std::string> batch_path =
      HostPathOf(BatchPathOf(command_line, at));
  const std::string directory_host = HostDirectoryOf(inserted.directory);

  // The write end closes at the exec of the shell, so a report can only
  // mean that no shell started, or that the processor ran nothing.
  int report_pipe[2];
  if (pipe(report_pipe) != 0) {
    ReportRunTimeError(FailureOfStartError(errno), at);
  }
  Descriptor report_reader(report_pipe[0]);
  Descriptor report_writer(report_pipe[1]);
  fcntl(report_reader.get(), F_SETFD, FD_CLOEXEC);
  fcntl(report_writer.get(), F_SETFD, FD_CLOEXEC);
  fcntl(report_reader.get(), F_SETFL, O_NONBLOCK);
  HandConsoleToCommand();
  const bool as_job = CanRunCommandAsJob();
  const CommandWatch watch;
  // No handler of the program may run in the child before it has reset
  // them, nor in the program before the command has the terminal.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &before);
  const pid_t child = fork();
  if (child == 0) {
    report_reader.Close();
    if (as_job) EnterCommandJob();
    ProcessBatchFile(batch_path, inserted, directory_host, report_writer.get());
  }
  const int fork_error = errno;
  if (child > 0 && as_job) GiveTerminalToCommand(child);
  if (child > 0 && batch_path) SetFileToDeleteOnSignal(*batch_path);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  report_writer.Close();
  std::optional<ProcessorReport> report;
  if (child < 0) {
    report = ProcessorReport{ProcessorReport::Kind::kNotStarted, fork_error};
  } else {
    report = AwaitCommand(child, report_reader.get(), as_job, watch);
  }
  TakeTerminalFromCommand();
  ClearFileToDeleteOnSignal();
  report_reader.Close();
  TakeConsoleBack();
  return EndOfReport(report, at);
}
