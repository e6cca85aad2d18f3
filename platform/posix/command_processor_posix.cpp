#include "platform/posix/command_processor_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "core/batch_line.h"
#include "platform/posix/descriptor_posix.h"
#include "platform/posix/own_file_posix.h"

namespace {

constexpr char kBatchNotFound[] = "Die Stapeldatei wurde nicht gefunden.";

void SayOnStderr(std::string_view message) {
  std::string line(message);
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}

void Report(int report_fd, const ProcessorReport& report) {
  WriteAll(report_fd, std::string_view(reinterpret_cast<const char*>(&report),
                                       sizeof report));
}

void ReportStartError(int report_fd, int error) {
  Report(report_fd, {ProcessorReport::Kind::kNotStarted, error});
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
  const Descriptor file(
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!file.is_open() || !IsOwnRegularFile(file.get())) return std::nullopt;
  std::string contents;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  return contents;
}

using ReportKind = ProcessorReport::Kind;

// Why |opening| of an output file came to nothing; nothing when it is open.
std::optional<ReportKind> RefusalOf(const OwnFileOpening& opening) {
  switch (opening.outcome) {
    case OwnFileOpening::Outcome::kOpen:
      return std::nullopt;
    case OwnFileOpening::Outcome::kOpenFailed:
      if (opening.error == ENOENT || opening.error == ENOTDIR) {
        return ReportKind::kOutputPathMissing;
      }
      break;
    case OwnFileOpening::Outcome::kRefused:
    case OwnFileOpening::Outcome::kNotEmptied:
      break;
  }
  return ReportKind::kOutputRefused;
}

// The targets of the processor's own redirections in |line|.
std::vector<const std::string*> OutputFilesOf(const BatchLine& line) {
  std::vector<const std::string*> files;
  if (line.stdout_target) files.push_back(&*line.stdout_target);
  if (line.stderr_target) files.push_back(&*line.stderr_target);
  return files;
}

// Why an output file of |lines| cannot be written, looked at before any of
// them is emptied: a refused ~ERR.TXT leaves ~OUT.TXT as it was. The
// output lies in TEMP, perhaps a shared directory, so it gets the batch
// file's rules (see own_file_posix.h): a FIFO someone reads, or a hard link
// to another of the user's files, gets nothing.
std::optional<ReportKind> RefusalOfOutputFiles(
    const std::vector<BatchLine>& lines) {
  for (const BatchLine& line : lines) {
    if (!line.error.empty()) continue;
    for (const std::string* file : OutputFilesOf(line)) {
      if (const auto refusal = RefusalOf(OpenOwnFileAsItIs(*file))) {
        return refusal;
      }
    }
  }
  return std::nullopt;
}

// Whether every line of the batch file is refused for its syntax.
bool NoLineRuns(const std::vector<BatchLine>& lines) {
  for (const BatchLine& line : lines) {
    if (line.error != kRefusedSyntax) return false;
  }
  return !lines.empty();
}

// Opens |path| as a redirection target onto |target_fd|; on failure says
// why.
std::optional<ReportKind> Redirect(const std::string& path, int target_fd) {
  const OwnFileOpening opening = OpenOwnFileForWriting(path);
  if (const auto refusal = RefusalOf(opening)) return refusal;
  if (dup2(opening.file.get(), target_fd) < 0) {
    return ReportKind::kOutputRefused;
  }
  return std::nullopt;
}

// Runs one parsed line in this process: redirections, then /bin/sh -c. A
// shell that cannot be started is reported through |report_fd|, and so is
// an output file that cannot be written after all.
[[noreturn]] void ExecLine(const BatchLine& line, int report_fd) {
  std::optional<ReportKind> refusal;
  if (line.stdout_target) {
    refusal = Redirect(*line.stdout_target, STDOUT_FILENO);
  }
  if (!refusal && line.stderr_target) {
    refusal = Redirect(*line.stderr_target, STDERR_FILENO);
  }
  if (refusal) {
    Report(report_fd, {*refusal, 0});
    _exit(1);
  }
  execl("/bin/sh", "sh", "-c", line.shell_command.c_str(),
        static_cast<char*>(nullptr));
  ReportStartError(report_fd, errno);
  _exit(127);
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

}  // namespace

void WaitForChild(pid_t child, int* status) {
  while (waitpid(child, status, 0) < 0 && errno == EINTR) {
  }
}

void ProcessBatchFile(const std::optional<std::string>& batch_path,
                      const InsertedTexts& inserted,
                      std::string_view directory_host, int report_fd) {
  ResetSignals();
  const std::optional<std::string> contents =
      batch_path ? ReadOwnFile(*batch_path) : std::nullopt;
  if (!contents) {
    SayOnStderr(kBatchNotFound);
    _exit(1);
  }
  const std::vector<std::string_view> lines =
      SplitBatchLines(*contents, inserted.directory);
  std::vector<BatchLine> parsed;
  for (const std::string_view line : lines) {
    parsed.push_back(ParseBatchLine(line, inserted, directory_host));
  }
  // Nothing runs, and nothing is echoed, when an output file is refused;
  // nor when no line can run, so that the launcher says why where the
  // speaker sees it instead of on the screen it paints anew.
  if (const auto refusal = RefusalOfOutputFiles(parsed)) {
    Report(report_fd, {*refusal, 0});
    _exit(1);
  }
  if (NoLineRuns(parsed)) {
    Report(report_fd, {ReportKind::kLineRefused, 0});
    _exit(1);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const BatchLine& line = parsed[i];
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
