#include "platform/posix/terminal_signals_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/posix/terminal_handler_state_posix.h"
#include "platform/posix/terminal_sequences_posix.h"

HandlerState g_handler_state;

namespace {

// Every signal whose default action ends the process, except the crashes
// (kCrashSignals): the terminal is given back, then the default action follows.
constexpr int kTerminationSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Signals ignored by whoever started us (nohup, a background job) stay
// ignored: noted before the first handler is installed.
bool g_ignored_noted = false;
bool g_ignored_at_start[NSIG]{};
int g_wake_read = -1;

void WriteFromSignal(int fd, const void* bytes, std::size_t size) {
  const ssize_t written = write(fd, bytes, size);
  static_cast<void>(written);
}

void RestoreFromSignal() {
  TakeTerminalFromCommandJob();
  if (g_handler_state.modes_changed) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_handler_state.saved);
    g_handler_state.modes_changed = 0;
  }
  if (g_handler_state.output_is_console) {
    // Whatever the shell writes next goes below the screen; a started
    // command keeps its cursor where it is.
    if (g_handler_state.owns_terminal) {
      WriteFromSignal(STDOUT_FILENO, kBottomLeft.data(), kBottomLeft.size());
    }
    WriteFromSignal(STDOUT_FILENO, g_handler_state.leave.data(),
                    g_handler_state.leave.size());
  }
}

void WakeMainLoop() {
  if (g_handler_state.wake_write >= 0) {
    const char byte = 0;
    WriteFromSignal(g_handler_state.wake_write, &byte, 1);
  }
}

void DeleteFileFromSignal() {
  if (g_handler_state.file_to_delete_set) {
    unlink(g_handler_state.file_to_delete);
  }
}

void OnTerminationSignal(int signal_number) {
  RestoreFromSignal();
  DeleteFileFromSignal();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);  // delivered with the default action on return
}

void OnCrashSignal(int signal_number, siginfo_t* info, void*) {
  RestoreFromSignal();
  DeleteFileFromSignal();
  for (std::size_t i = 0; i < kCrashCount; ++i) {
    if (kCrashSignals[i] == signal_number) {
      sigaction(signal_number, &g_handler_state.crash_actions[i], nullptr);
    }
  }
  // A fault repeats by itself when the handler returns and then meets the
  // previous action; a sent signal has to be sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
}

void OnResize(int) {
  const int saved_errno = errno;
  g_handler_state.resized = 1;
  WakeMainLoop();
  errno = saved_errno;
}

void OnStopSignal(int);

// The program's modes again, after a stop.
void TakeTerminalFromSignal() {
  if (!g_handler_state.owns_terminal) return;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &g_handler_state.raw) == 0) {
    g_handler_state.modes_changed = 1;
  }
  if (g_handler_state.output_is_console) {
    WriteFromSignal(STDOUT_FILENO, g_handler_state.take.data(),
                    g_handler_state.take.size());
  }
}

void SetStopHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

// A stop (kill -TSTP, Ctrl+Z in a started pager): the terminal goes back
// to the shell, then the process stops as by default. The handler of
// SIGCONT takes it again.
void OnStopSignal(int) {
  const int saved_errno = errno;
  RestoreFromSignal();
  SetStopHandler(SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  const std::sig_atomic_t continues = g_handler_state.continue_count;
  raise(SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &stop, &before);  // the process stops here
  sigprocmask(SIG_SETMASK, &before, nullptr);
  SetStopHandler(OnStopSignal);
  // A process group without a shell to continue it is not stopped at all
  // (the system drops the stop): no SIGCONT follows.
  if (g_handler_state.continue_count == continues) {
    TakeTerminalFromSignal();
    ResumeCommandJob();
    g_handler_state.continued = 1;
    WakeMainLoop();
  }
  errno = saved_errno;
}

// Continued after a stop of any kind: the program's modes again and, from
// the main loop, the whole screen. A started command that runs as a job of
// its own gets the terminal and its modes back and goes on; the screen
// follows when it returns.
void OnContinue(int) {
  const int saved_errno = errno;
  TakeTerminalFromSignal();
  ResumeCommandJob();
  g_handler_state.continue_count = g_handler_state.continue_count + 1;
  g_handler_state.continued = 1;
  WakeMainLoop();
  errno = saved_errno;
}

// Ctrl+C and Ctrl+\ typed for a started command reach us too (the same
// process group); they are meant for the command. A handler, unlike
// SIG_IGN, is reset by exec, so the command still gets the default action.
void OnInterruptForCommand(int) {}

void SetHandler(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

// Calls |each| with every signal number that ends the process by default
// and is no crash.
template <typename Each>
void ForEachTerminationSignal(Each each) {
  for (const int signal_number : kTerminationSignals) each(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX;
       ++signal_number) {
    each(signal_number);
  }
}

void NoteSignalsIgnoredAtStart() {
  if (g_ignored_noted) return;
  g_ignored_noted = true;
  const auto note = [](int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    g_ignored_at_start[signal_number] = current.sa_handler == SIG_IGN;
  };
  ForEachTerminationSignal(note);
  note(SIGTSTP);
}

}  // namespace

void InstallTerminationHandlers() {
  NoteSignalsIgnoredAtStart();
  ForEachTerminationSignal([](int signal_number) {
    if (g_ignored_at_start[signal_number]) return;
    SetHandler(signal_number, OnTerminationSignal, 0);
  });
}

void InstallSignalHandlers() {
  InstallTerminationHandlers();
  for (std::size_t i = 0; i < kCrashCount; ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigaction(kCrashSignals[i], &action, &g_handler_state.crash_actions[i]);
  }
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  if (!g_ignored_at_start[SIGTSTP]) SetStopHandler(OnStopSignal);
  SetHandler(SIGCONT, OnContinue, SA_RESTART);
}

void InstallCommandHandlers() {
  // Without a console none was installed at the start.
  InstallTerminationHandlers();
  for (const int signal_number : {SIGINT, SIGQUIT}) {
    if (g_ignored_at_start[signal_number]) continue;
    SetHandler(signal_number, OnInterruptForCommand, SA_RESTART);
  }
}

void SetFileToDeleteOnSignal(const std::string& path) {
  g_handler_state.file_to_delete_set = 0;
  // A longer path names no file that could have been created.
  if (path.size() >= sizeof g_handler_state.file_to_delete) return;
  std::memcpy(g_handler_state.file_to_delete, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_handler_state.file_to_delete_set = 1;
}

void ClearFileToDeleteOnSignal() { g_handler_state.file_to_delete_set = 0; }

void OpenWakePipe() {
  int ends[2];
  if (pipe(ends) != 0) return;
  for (const int end : ends) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  g_wake_read = ends[0];
  g_handler_state.wake_write = ends[1];
}

int WakeDescriptor() { return g_wake_read; }

void DrainWakePipe() {
  char buffer[64];
  while (read(g_wake_read, buffer, sizeof buffer) > 0) {
  }
}

bool TakeResized() {
  if (!g_handler_state.resized) return false;
  g_handler_state.resized = 0;
  return true;
}

bool TakeContinued() {
  if (!g_handler_state.continued) return false;
  g_handler_state.continued = 0;
  return true;
}
