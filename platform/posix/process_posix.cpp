// RunCommandLine on POSIX: the program's side of a command. No cmd exists
// here, so the child process is the program's own command processor
// (command_processor_posix.h); the program waits for it, and deletes the
// batch file should a termination signal end it meanwhile.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/dos_path.h"
#include "core/failure.h"
#include "core/working_directory.h"
#include "platform/environment.h"
#include "platform/posix/command_processor_posix.h"
#include "platform/posix/current_directory_posix.h"
#include "platform/posix/descriptor_posix.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace {

// Reads what the child reports until every copy of the pipe's write end is
// gone: closed by exec, or by the end of the processes holding it.
std::optional<StartError> ReadStartError(int report_fd) {
  std::optional<StartError> first;
  StartError error = 0;
  for (;;) {
    const ssize_t got = read(report_fd, &error, sizeof error);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (got == static_cast<ssize_t>(sizeof error) && !first) first = error;
  }
  return first;
}

// The host path of the directory text |directory|: the current directory
// when its DOS form is that text, since a name may hold a backslash that the
// DOS form cannot tell from a separator; else the text's mapping.
std::string HostDirectoryOf(const Text& directory) {
  std::vector<std::string> candidates = {GetEnvironmentValue("PWD")};
  int error = 0;
  if (std::optional<std::string> physical = PhysicalCurrentDirectory(&error)) {
    candidates.push_back(*std::move(physical));
  }
  for (const std::string& candidate : candidates) {
    if ("Z:\\" + WorkingPathOfHostPath(candidate) == directory &&
        NamesCurrentDirectory(candidate)) {
      return candidate;
    }
  }
  return HostPathOf(directory).value_or(std::string());
}

// While a command runs, a termination signal (the terminal closed during a
// talk) deletes the batch file as the normal return would, then goes on to
// the action installed before, so that the terminal is restored as ever.
// What the handler reads is set before it is installed.
constexpr int kCleanupSignals[] = {SIGTERM, SIGHUP};
constexpr std::size_t kCleanupCount = std::size(kCleanupSignals);

struct BatchCleanup {
  const char* batch_path = nullptr;
  bool installed[kCleanupCount] = {};
  struct sigaction before[kCleanupCount] {};
};

BatchCleanup g_cleanup;

void OnTerminationWhileRunning(int signal_number, siginfo_t* info,
                               void* context) {
  const int saved_errno = errno;
  unlink(g_cleanup.batch_path);
  for (std::size_t i = 0; i < kCleanupCount; ++i) {
    if (kCleanupSignals[i] != signal_number) continue;
    const struct sigaction& before = g_cleanup.before[i];
    sigaction(signal_number, &before, nullptr);
    if ((before.sa_flags & SA_SIGINFO) != 0) {
      before.sa_sigaction(signal_number, info, context);
    } else if (before.sa_handler == SIG_DFL) {
      raise(signal_number);  // delivered with the default action on return
    } else if (before.sa_handler != SIG_IGN) {
      before.sa_handler(signal_number);
    }
  }
  errno = saved_errno;
}

// A signal ignored by whoever started us stays ignored: the program goes on
// and deletes the batch file itself.
void InstallBatchCleanup(const std::string& batch_path) {
  g_cleanup.batch_path = batch_path.c_str();
  for (std::size_t i = 0; i < kCleanupCount; ++i) {
    struct sigaction current {};
    sigaction(kCleanupSignals[i], nullptr, &current);
    g_cleanup.installed[i] =
        current.sa_handler != SIG_IGN || (current.sa_flags & SA_SIGINFO) != 0;
    if (!g_cleanup.installed[i]) continue;
    struct sigaction action {};
    action.sa_sigaction = OnTerminationWhileRunning;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(kCleanupSignals[i], &action, &g_cleanup.before[i]);
  }
}

void RemoveBatchCleanup() {
  for (std::size_t i = 0; i < kCleanupCount; ++i) {
    if (g_cleanup.installed[i]) {
      sigaction(kCleanupSignals[i], &g_cleanup.before[i], nullptr);
    }
    g_cleanup.installed[i] = false;
  }
}

Failure FailureOfStartError(StartError error) {
  return error == ENOMEM || error == EAGAIN ? Failure::kOutOfMemory
                                            : Failure::kIllegalFunctionCall;
}

}  // namespace

void RunCommandLine(const Text& command_line, const InsertedTexts& inserted,
                    CallSite at) {
  const std::optional<std::string> batch_path =
      HostPathOf(BatchPathOf(command_line, at));
  const std::string directory_host = HostDirectoryOf(inserted.directory);

  // The write end closes at the exec of the shell, so a report can only
  // mean that no shell started.
  int report_pipe[2];
  if (pipe(report_pipe) != 0) {
    ReportRunTimeError(FailureOfStartError(errno), at);
  }
  Descriptor report_reader(report_pipe[0]);
  Descriptor report_writer(report_pipe[1]);
  fcntl(report_reader.get(), F_SETFD, FD_CLOEXEC);
  fcntl(report_writer.get(), F_SETFD, FD_CLOEXEC);
  HandConsoleToCommand();
  // No handler of the program may run in the child before it has reset them.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &before);
  const pid_t child = fork();
  if (child == 0) {
    report_reader.Close();
    ProcessBatchFile(batch_path, inserted, directory_host, report_writer.get());
  }
  const int fork_error = errno;
  if (child > 0 && batch_path) InstallBatchCleanup(*batch_path);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  report_writer.Close();
  std::optional<StartError> start_error;
  if (child < 0) {
    start_error = fork_error;
  } else {
    start_error = ReadStartError(report_reader.get());
    int status = 0;
    WaitForChild(child, &status);  // its exit status says nothing to us
  }
  RemoveBatchCleanup();
  report_reader.Close();
  TakeConsoleBack();
  if (start_error) ReportRunTimeError(FailureOfStartError(*start_error), at);
}
