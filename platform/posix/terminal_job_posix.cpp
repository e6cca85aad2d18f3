#include "platform/posix/terminal_job_posix.h"

#include <signal.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/terminal_handler_state_posix.h"

namespace {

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

}  // namespace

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
