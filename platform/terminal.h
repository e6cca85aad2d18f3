// The console and keyboard of the platform: taking over and restoring the
// terminal, rendering the console model, keys, the bell and the normal end.
// One implementation per platform, chosen by the build.
#pragma once

#include "core/text.h"

// Finds the console flags, takes the terminal over (raw mode, signal
// handlers that restore it) and takes its cursor as the write position.
void OpenConsole();

// Gives the terminal back as it was found: normal mode, cursor visible,
// colours reset. Safe to call more than once and from every way out.
void RestoreConsole();

// Whether standard input, and standard output, is a terminal.
bool StandardInputIsConsole();
bool StandardOutputIsConsole();

// Writes what changed in the console model since the last render. Called
// before the program blocks, so one reaction reaches the terminal at once.
void RenderConsole();

// Renders the program's last screen, with the cursor at the write position;
// a terminal smaller than the screen shows it cut to its size.
void RenderLastScreen();

// Takes one waiting key string; the empty string when none waits. Never
// waits. With a standard input that is no terminal, keys are its bytes, and
// its end ends the program as EndProgram does.
Text ReadKey();

// Polls with ReadKey and ReleaseTimeSlice until a key comes.
Text WaitForKey();

// Yields the processor until input waits, a signal came or a lone ESC has
// waited long enough; takes no key.
void ReleaseTimeSlice();

// Sounds the bell.
void Beep();

// Exit statuses: a normal end, and an end after a failure was reported, so
// that a calling script can tell the two apart.
inline constexpr int kNormalEnd = 0;
inline constexpr int kEndAfterFailure = 1;

// Closes files, renders the last screen, restores the terminal and ends the
// process with |exit_status|. The same on every platform.
[[noreturn]] void EndProgram(int exit_status = kNormalEnd);

// Around a started command: the terminal in its normal state with the
// cursor shown, and afterwards the program's settings again, the write
// position taken from the terminal's cursor.
void HandConsoleToCommand();
void TakeConsoleBack();

// For the failure prompt: discards the keys typed ahead, then waits for one
// key press.
void WaitForPromptKey();
