// The console and keyboard of the platform: taking over and restoring the
// terminal, keys, the bell and the normal end. One implementation per
// platform, chosen by the build; what only the code beneath the seam calls
// of it is in host/host_terminal.h.
#pragma once

#include "core/text.h"

// Finds the console flags, takes the terminal over (raw mode, signal
// handlers that restore it) and takes its cursor as the write position.
void OpenConsole();

// Gives the terminal back as it was found: normal mode, cursor visible,
// colours reset. Safe to call more than once and from every way out.
void RestoreConsole();

// Takes one waiting key string; the empty string when none waits. Never
// waits. With a standard input that is no terminal, keys are its bytes, and
// its end ends the program as EndProgram does.
Text ReadKey();

// Polls with ReadKey and ReleaseTimeSlice until a key comes.
Text WaitForKey();

// Sounds the bell.
void Beep();

// Exit statuses: a normal end, and an end after a failure was reported, so
// that a calling script can tell the two apart.
inline constexpr int kNormalEnd = 0;
inline constexpr int kEndAfterFailure = 1;

// Closes files, renders the last screen, restores the terminal and ends the
// process with |exit_status|. The same on every platform.
[[noreturn]] void EndProgram(int exit_status = kNormalEnd);
