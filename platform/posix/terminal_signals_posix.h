// The signal handlers, the only ones of the signals that end or stop the
// process: they give the terminal back on every way out (a normal end, a
// failure report, a signal sent from outside, a crash), delete the batch
// file of a running entry on a way out by a signal, and take the terminal
// again after a stop. What the handlers need is fixed before they are
// installed (the modes: terminal_modes_posix.h); they report a resize and
// a continue through flags and the wake pipe, and the main loop acts on
// them.
#pragma once

#include <string>

// Installs the handlers of the termination and crash signals, of a resize,
// a stop and a continue. Signals ignored by whoever started the program
// stay ignored.
void InstallSignalHandlers();

// The termination handlers again, after a started command.
void InstallTerminationHandlers();

// The handlers while a command runs, also without a console: every signal
// that ends the process has the termination handler, except Ctrl+C and
// Ctrl+\, which are the command's: the program only lets them pass.
void InstallCommandHandlers();

// The file that the handlers delete when a signal ends the program: the
// batch file of a running entry, from its start until it has ended. The
// handlers read only a copy made here.
void SetFileToDeleteOnSignal(const std::string& path);
void ClearFileToDeleteOnSignal();

// The self-pipe that wakes poll() when a signal arrives: opened once,
// its read end (-1 without one), and drained after a wake.
void OpenWakePipe();
int WakeDescriptor();
void DrainWakePipe();

// Whether the terminal was resized, or the program continued after a stop,
// since the last call; each call clears its flag.
bool TakeResized();
bool TakeContinued();
