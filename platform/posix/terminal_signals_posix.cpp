#include "platform/posix/terminal_signals_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/posix/terminal_sequences_posix.h"

namespace {

// Every signal whose default action ends the process, except the crashes
// below: the terminal is given back, then the default action follows.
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
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kCrashCount = std::size(kCrashSignals);

// What the signal handlers read: set before they are installed, or atomic.
struct HandlerState {
  termios saved{};
  termios raw{};
  // The terminal's modes are not those found at start (raw, or echo off
  // for a command).
  volatile std::sig_atomic_t modes_changed = 0;
  // The program draws on the terminal and reads its keys (not while a
  // command runs): after a stop it takes the terminal again.
  volatile std::sig_atomic_t owns_terminal = 0;
  volatile std::sig_atomic_t output_is_console = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t continue_count = 0;
  // A started command that runs as the terminal's foreground job: its
  // process group (0 for none), whether it has the terminal now, and its
  // modes while the program holds the terminal for a stop.
  volatile std::sig_atomic_t command_group = 0;
  volatile std::sig_atomic_t command_in_front = 0;
  volatile std::sig_atomic_t command_modes_saved = 0;
  termios command_modes{};
  int wake_write = -1;
  // Written on every way out, and when the program takes the terminal
  // again; filled before the handlers are installed, never changed after.
  std::string leave;
  std::string take;
  struct sigaction crash_actions[kCrashCount] {};
  // The file that goes on a way out by a signal (the batch file of a
  // running entry): read only while |file_to_delete_set|.
  volatile std::sig_atomic_t file_to_delete_set = 0;
  char file_to_delete[PATH_MAX] = {};
};
HandlerState g_handler_state;

// The terminal's modes as found are in |g_handler_state.saved|.
bool g_has_saved_modes = false;
bool g_raw_mode = false;
// Signals ignored by whoever started us (nohup, a background job) stay
// ignored: noted before the first handler is installed.
bool g_ignored_noted = false;
bool g_ignored_at_start[NSIG]{};
int g_wake_read = -1;
// What a started command gets: the way out without showing the cursor.
std::string g_command_modes;

void WriteFromSignal(int fd, const void* bytes, std::size_t size) {
  const ssize_t written = write(fd, bytes, size);
  static_cast<void>(written);
}

// Makes |group| the terminal's foreground process group. From the
// background that takes SIGTTOU blocked, as a shell does.
void SetForegroundGroup(pid_t group) {
  sigset_t stop_on_output;
  sigset_t before;
  sigemptyset(&stop_on_output);
  sigaddset(&stop_on_output, SIGTTOU);
  sigprocmask(SIG_BLOCK, &stop_on_output, &before);
  tcsetpgrp(STDIN_FILENO, group);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The terminal back from a started command that has it, its modes kept
// for its return to the front.
void TakeTerminalFromCommandJob() {
  if (g_handler_state.command_group == 0 || !g_handler_state.command_in_front) {
    return;
  }
  if (tcgetattr(STDIN_FILENO, &g_handler_state.command_modes) == 0) {
    g_handler_state.command_modes_saved = 1;
  }
  SetForegroundGroup(getpgrp());
  g_handler_state.command_in_front = 0;
}

// A started command goes on as the foreground job, with its modes.
void ResumeCommandJob() {
  const pid_t group = g_handler_state.command_group;
  if (group == 0) return;
  if (!g_handler_state.command_in_front) {
    if (g_handler_state.command_modes_saved &&
        tcsetattr(STDIN_FILENO, TCSANOW, &g_handler_state.command_modes) == 0) {
      g_handler_state.modes_changed = 1;
    }
    SetForegroundGroup(group);
    g_handler_state.command_in_front = 1;
  }
  kill(-group, SIGCONT);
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

void KeepTerminalAsFound(bool input_is_console, bool output_is_console) {
  g_handler_state.output_is_console = output_is_console ? 1 : 0;
  g_has_saved_modes =
      input_is_console && tcgetattr(STDIN_FILENO, &g_handler_state.saved) == 0;
}

void PrepareModeStrings(const TerminalDescription& description,
                        const TerminalGlyphs* glyphs) {
  const std::string no_string;
  const std::string& exit_line_set =
      glyphs != nullptr ? glyphs->exit_line_set : no_string;
  const std::string& enable_line_set =
      glyphs != nullptr ? glyphs->enable_line_set : no_string;
  // A line set that is no shift of G0 or G1 (the Linux console's) is left
  // by its own string.
  const std::string normal_set = std::string(kNormalModes) + exit_line_set;
  // Each screen has flags of its own: the keyboard follows the screen.
  g_command_modes = normal_set;
  g_command_modes += kNormalScreen;
  g_command_modes += kNormalKeyboard;
  g_command_modes += kWholeScreenKeepingCursor;
  g_command_modes += description.keypad_off;
  g_command_modes += kNormalColours;
  g_handler_state.leave = g_command_modes;
  g_handler_state.leave += kShowCursor;
  std::string& take = g_handler_state.take;
  take = normal_set;
  take += kNormalKeyboard;
  take += enable_line_set;
  take += description.keypad_on;
  take += kHideCursor;
}

const std::string& LeaveSequence() { return g_handler_state.leave; }

const std::string& CommandSequence() { return g_command_modes; }

const std::string& TakeSequence() { return g_handler_state.take; }

bool EnterRawMode() {
  if (!g_has_saved_modes || g_raw_mode) return false;
  termios& raw = g_handler_state.raw;
  raw = g_handler_state.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // The renderer places the cursor itself: no translation of its bytes.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  g_handler_state.modes_changed = 1;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) return false;
  g_raw_mode = true;
  g_handler_state.owns_terminal = 1;
  return true;
}

void LeaveRawMode(bool echo) {
  if (!g_raw_mode) return;
  g_handler_state.owns_terminal = 0;
  g_raw_mode = false;
  termios modes = g_handler_state.saved;
  if (!echo) modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  g_handler_state.modes_changed = echo ? 0 : 1;
}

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

bool CanRunCommandAsJob() {
  return g_has_saved_modes && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void EnterCommandJob() {
  setpgid(0, 0);
  SetForegroundGroup(getpid());
}

void GiveTerminalToCommand(pid_t command) {
  // Also done by the command itself: whichever comes first, the command
  // never runs outside the front.
  setpgid(command, command);
  SetForegroundGroup(command);
  g_handler_state.command_modes_saved = 0;
  g_handler_state.command_in_front = 1;
  g_handler_state.command_group = command;
}

void StopWithCommand() {
  // The handler takes the terminal, gives it back as found and stops;
  // continued, it hands the terminal to the command again.
  raise(SIGTSTP);
  ResumeCommandJob();
}

void TakeTerminalFromCommand() {
  if (g_handler_state.command_group == 0) return;
  const bool in_front = g_handler_state.command_in_front;
  g_handler_state.command_group = 0;
  g_handler_state.command_in_front = 0;
  if (in_front) SetForegroundGroup(getpgrp());
}
