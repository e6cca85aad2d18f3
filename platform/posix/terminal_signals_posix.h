// The terminal's modes and the signal handlers, the only ones of the
// signals that end or stop the process: they give the terminal back on
// every way out (a normal end, a failure report, a signal sent from
// outside, a crash), delete the batch file of a running entry on a way out
// by a signal, and take the terminal again after a stop. What the handlers
// need is fixed here before they are installed; they report a resize and a
// continue through flags and the wake pipe, and the main loop acts on them.
#pragma once

#include <sys/types.h>

#include <string>

#include "core/terminal_glyphs.h"
#include "platform/posix/terminal_description.h"

// Keeps the modes of the terminal on standard input as found, when it is
// one, for every way out; |output_is_console|: the ways out also write to
// standard output.
void KeepTerminalAsFound(bool input_is_console, bool output_is_console);

// What every way out writes (the normal screen, modes and keyboard, the
// keypad as found, normal colours, a visible cursor), what a started
// command gets (the same with the cursor left hidden), and what taking the
// terminal writes (the program's modes: keys in keypad-transmit mode, so
// they send the strings the description names; the line-drawing set of
// |glyphs|, if any, ready and left; the cursor hidden).
void PrepareModeStrings(const TerminalDescription& description,
                        const TerminalGlyphs* glyphs);
const std::string& LeaveSequence();
const std::string& CommandSequence();
const std::string& TakeSequence();

// Raw mode: no echo, no canonical input, no signals from keys, no flow
// control, no translation of input or output. True when the terminal has
// just entered it; false when it was in it already or has no saved modes.
bool EnterRawMode();

// The modes found at start, or with |echo| false those without echo: a
// started command gets the terminal's normal state, but keys typed
// meanwhile must not litter the screen. Nothing outside raw mode.
void LeaveRawMode(bool echo = true);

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

// A started command as the terminal's foreground job in a process group of
// its own, as a shell runs a job: Ctrl+C and Ctrl+Z reach it alone, and
// whatever it leaves behind in that group gets no key of the program's
// once the program has taken the terminal back (a read from the
// background stops it, or fails).

// Whether the command can run so: standard input is the controlling
// terminal, and the program's process group is in front. Asked before the
// command starts.
bool CanRunCommandAsJob();

// In the command's process, first: its own process group, in front.
void EnterCommandJob();

// In the program, with the signals blocked, right after the command's
// process |command| started: its group has the terminal.
void GiveTerminalToCommand(pid_t command);

// The command stopped (Ctrl+Z in a started pager): the program stops as
// well, as a job of its own shell, with the terminal given back as found;
// when it is continued, or could not stop, the command goes on in front.
void StopWithCommand();

// The command has ended: the program's group is in front again.
void TakeTerminalFromCommand();
