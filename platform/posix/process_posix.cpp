// RunCommandLine on POSIX. No cmd exists here, so the child process is a
// small command processor of its own: it reads the batch file and runs each
// line through /bin/sh -c with the processor's own redirections in place.
// It knows the texts the program inserted into the line (see batch_line.h).
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_line.h"
#include "core/dos_path.h"
#include "core/failure.h"
#include "platform/directory.h"
#include "platform/environment.h"
#include "platform/terminal.h"

namespace {

constexpr char kBatchNotFound[] = "Die Stapeldatei wurde nicht gefunden.";
constexpr char kAccessDenied[] = "Zugriff verweigert.";
constexpr char kNoSuchPath[] =
    "Das System kann den angegebenen Pfad nicht finden.";

// What the child could not do, sent through the report pipe: an errno.
using StartError = int;

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SayOnStderr(std::string_view message) {
  std::string line(message);
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}

void ReportStartError(int report_fd, StartError error) {
  WriteAll(report_fd, std::string_view(reinterpret_cast<const char*>(&error),
                                       sizeof error));
}

// The launcher's handlers would restore its terminal and ignored
// dispositions survive exec, so the command starts from the defaults.
void ResetSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;
    sigaction(signal_number, &action, nullptr);  // fails for reserved ones
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void SetInterruptKeysIgnored(bool ignored) {
  signal(SIGINT, ignored ? SIG_IGN : SIG_DFL);
  signal(SIGQUIT, ignored ? SIG_IGN : SIG_DFL);
}

// Reads the batch file, but only a regular file of the user's own that no
// link leads to: in a shared TEMP someone else may have put another there.
std::optional<std::string> ReadOwnFile(const std::string& path) {
  const int fd =
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != geteuid()) {
    close(fd);
    return std::nullopt;
  }
  std::string contents;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return contents;
}

// Opens |path| as a redirection target onto |target_fd|; on failure returns
// the message that says why. The output lies in TEMP, perhaps a shared
// directory, so it gets the batch file's rules: no symbolic link is
// followed, and only a regular file of the user's own with no second name
// is emptied and written (a FIFO someone reads, or a hard link to another
// of the user's files, gets nothing); a new file is readable by its owner
// only. O_NONBLOCK keeps a FIFO without reader from holding the open.
const char* Redirect(const std::string& path, int target_fd) {
  const int fd = open(path.c_str(),
                      O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY |
                          O_NONBLOCK,
                      0600);
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR ? kNoSuchPath : kAccessDenied;
  }
  struct stat status {};
  bool usable = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_uid == geteuid() && status.st_nlink == 1 &&
                ftruncate(fd, 0) == 0;
  if (usable) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    usable = dup2(fd, target_fd) >= 0;
  }
  close(fd);
  return usable ? nullptr : kAccessDenied;
}

// Runs one parsed line in this process: redirections, then /bin/sh -c. A
// shell that cannot be started is reported through |report_fd|.
[[noreturn]] void ExecLine(const BatchLine& line, int report_fd) {
  const char* refusal = nullptr;
  if (line.stdout_target)
    refusal = Redirect(*line.stdout_target, STDOUT_FILENO);
  if (!refusal && line.stderr_target) {
    refusal = Redirect(*line.stderr_target, STDERR_FILENO);
  }
  if (refusal) {
    SayOnStderr(refusal);
    _exit(1);
  }
  execl("/bin/sh", "sh", "-c", line.shell_command.c_str(),
        static_cast<char*>(nullptr));
  ReportStartError(report_fd, errno);
  _exit(127);
}

void WaitForChild(pid_t child, int* status) {
  while (waitpid(child, status, 0) < 0 && errno == EINTR) {
  }
}

// Runs a line that others follow: in a child of its own, waited for.
// Returns false when the batch is to stop.
bool RunLineAndWait(const BatchLine& line, int report_fd) {
  const pid_t child = fork();
  if (child < 0) {
    ReportStartError(report_fd, errno);
    return false;
  }
  if (child == 0) ExecLine(line, report_fd);
  // While the processor waits, the keys belong to the command.
  SetInterruptKeysIgnored(true);
  int status = 0;
  WaitForChild(child, &status);
  SetInterruptKeysIgnored(false);
  // Ctrl+C ends the whole batch, as the answer yes to cmd's question would.
  return !(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
}

// The child process: the command processor for the batch file |batch_path|,
// which the program wrote with |texts| in it.
[[noreturn]] void ProcessBatchFile(const std::optional<std::string>& batch_path,
                                   const ProgramTexts& texts, int report_fd) {
  ResetSignals();
  const std::optional<std::string> contents =
      batch_path ? ReadOwnFile(*batch_path) : std::nullopt;
  if (!contents) {
    SayOnStderr(kBatchNotFound);
    _exit(1);
  }
  const std::vector<std::string_view> lines =
      SplitBatchLines(*contents, texts.directory);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const BatchLine line = ParseBatchLine(lines[i], texts);
    if (!line.echo_off) WriteAll(STDOUT_FILENO, std::string(lines[i]) + "\n");
    if (!line.error.empty()) {
      SayOnStderr(line.error);
      continue;
    }
    if (i + 1 == lines.size()) ExecLine(line, report_fd);
    if (!RunLineAndWait(line, report_fd)) break;
  }
  _exit(0);
}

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
  std::string buffer(4096, '\0');
  if (getcwd(buffer.data(), buffer.size()) != nullptr) {
    candidates.push_back(buffer.c_str());
  }
  struct stat here {};
  if (stat(".", &here) != 0) candidates.clear();
  for (const std::string& candidate : candidates) {
    struct stat there {};
    if (candidate.starts_with('/') &&
        "Z:\\" + WorkingPathOfHostPath(candidate) == directory &&
        stat(candidate.c_str(), &there) == 0 && there.st_dev == here.st_dev &&
        there.st_ino == here.st_ino) {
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
    g_cleanup.installed[i] = current.sa_handler != SIG_IGN ||
                             (current.sa_flags & SA_SIGINFO) != 0;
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
  const ProgramTexts texts{inserted.directory, directory_host, inserted.temp};

  // The write end closes at the exec of the shell, so a report can only
  // mean that no shell started.
  int report_pipe[2];
  if (pipe(report_pipe) != 0) {
    ReportRunTimeError(FailureOfStartError(errno), at);
  }
  fcntl(report_pipe[0], F_SETFD, FD_CLOEXEC);
  fcntl(report_pipe[1], F_SETFD, FD_CLOEXEC);
  HandConsoleToCommand();
  // No handler of the program may run in the child before it has reset them.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &before);
  const pid_t child = fork();
  if (child == 0) {
    close(report_pipe[0]);
    ProcessBatchFile(batch_path, texts, report_pipe[1]);
  }
  const int fork_error = errno;
  if (child > 0 && batch_path) InstallBatchCleanup(*batch_path);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(report_pipe[1]);
  std::optional<StartError> start_error;
  if (child < 0) {
    start_error = fork_error;
  } else {
    start_error = ReadStartError(report_pipe[0]);
    int status = 0;
    WaitForChild(child, &status);  // its exit status says nothing to us
  }
  RemoveBatchCleanup();
  close(report_pipe[0]);
  TakeConsoleBack();
  if (start_error) ReportRunTimeError(FailureOfStartError(*start_error), at);
}
