// What each platform's console gives the code beneath the seam: the
// policy both platforms share (the key wait, the program's end, the failure
// report and its prompt) and the platform's own start of a command. One
// implementation per platform, beside the rest of terminal.h's.
#pragma once

// Whether standard input, and standard output, is a terminal.
bool StandardInputIsConsole();
bool StandardOutputIsConsole();

// Writes what changed in the console model since the last render. Called
// before the program blocks, so one reaction reaches the terminal at once.
void RenderConsole();

// Renders the program's last screen, with the cursor at the write position;
// a terminal smaller than the screen shows it cut to its size.
void RenderLastScreen();

// Yields the processor until input waits, a signal came or a lone ESC has
// waited long enough; takes no key.
void ReleaseTimeSlice();

// Around a started command: the terminal in its normal state with the
// cursor shown, and afterwards the program's settings again, the write
// position taken from the terminal's cursor.
void HandConsoleToCommand();
void TakeConsoleBack();

// For the failure prompt: discards the keys typed ahead, then waits for one
// key press.
void WaitForPromptKey();
