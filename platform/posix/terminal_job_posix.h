// A started command as the terminal's foreground job in a process group of
// its own, as a shell runs a job: Ctrl+C and Ctrl+Z reach it alone, and
// whatever it leaves behind in that group gets no key of the program's
// once the program has taken the terminal back (a read from the
// background stops it, or fails).
#pragma once

#include <sys/types.h>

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
