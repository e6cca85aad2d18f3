// What the signal handlers read, shared by the files of the terminal's
// modes, its signal handlers and a command as its foreground job
// (terminal_modes_posix.cpp, terminal_signals_posix.cpp and
// terminal_job_posix.cpp) and by nothing else.
#pragma once

#include <signal.h>
#include <termios.h>

#include <climits>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <string>

// The signals of a crash: their handler puts back the actions it found.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                        SIGABRT};
inline constexpr std::size_t kCrashCount = std::size(kCrashSignals);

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
extern HandlerState g_handler_state;

// The terminal's modes as found are in |g_handler_state.saved|.
extern bool g_has_saved_modes;

// The terminal back from a started command that has it, its modes kept
// for its return to the front.
void TakeTerminalFromCommandJob();

// A started command goes on as the foreground job, with its modes.
void ResumeCommandJob();
