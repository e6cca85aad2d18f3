#include "platform/posix/terminal_modes_posix.h"

#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/posix/terminal_handler_state_posix.h"
#include "platform/posix/terminal_sequences_posix.h"

bool g_has_saved_modes = false;

namespace {

bool g_raw_mode = false;
// What a started command gets: the way out without showing the cursor.
std::string g_command_modes;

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
