// The console on Windows: taking it over and giving it back, also from the
// control handler's thread and the crash filter, and the bell. The drawing
// is in terminal_output_windows.cpp, the keys and the wait in
// terminal_input_windows.cpp.
#include <windows.h>

#include "core/console.h"
#include "platform/host/host_terminal.h"
#include "platform/terminal.h"
#include "platform/windows/terminal_output_windows.h"
#include "platform/windows/terminal_state_windows.h"

ConsoleState g_console;

namespace {

// Reads the console's modes back as they were found: for every way out,
// also from the control handler's thread and the crash filter.
void RestoreModes() {
  if (g_console.restored.exchange(true)) return;
  if (g_console.has_input_mode) {
    SetConsoleMode(g_console.input, g_console.saved_input_mode);
  }
  if (g_console.has_output_mode) {
    SetConsoleMode(g_console.output, g_console.saved_output_mode);
  }
  if (g_console.has_cursor) {
    SetConsoleCursorInfo(g_console.output, &g_console.saved_cursor);
  }
}

// Ctrl+C typed for the program: the ordinary key 3, as if it came as a key
// event. Ctrl+Break never reaches the program; both reach a running command
// only, which keeps its own handling since a handler, unlike "ignore", is not
// inherited.
BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      if (g_console.owner.load() == Owner::kProgram &&
          g_console.input_is_console) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = TRUE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = 'C';
        record.Event.KeyEvent.wVirtualScanCode = 0x2E;
        record.Event.KeyEvent.uChar.UnicodeChar = 3;
        record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        DWORD written = 0;
        WriteConsoleInputW(g_console.input, &record, 1, &written);
      }
      return TRUE;
    case CTRL_BREAK_EVENT:
      return TRUE;
    default:
      // The console window closes, or the session ends: the process goes.
      RestoreModes();
      return FALSE;
  }
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreModes();
  return EXCEPTION_CONTINUE_SEARCH;
}

void EnterProgramModes() {
  // No line input, no echo, no Ctrl+C processing: every key is an event;
  // a resized window is one too.
  if (g_console.has_input_mode) {
    SetConsoleMode(g_console.input,
                   ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT);
  }
  g_console.restored = false;
  g_console.owner = Owner::kProgram;
}

// The console cursor as a place in the model: relative to the window, and
// to where the screen stands in it.
void TakeConsoleCursor(void (*take)(ConsoleModel&, int, int)) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!ScreenInfo(info)) return;
  const ScreenPlace place = ScreenPlaceOf(
      g_console.shown, info.dwCursorPosition.Y - info.srWindow.Top + 1,
      info.dwCursorPosition.X - info.srWindow.Left + 1);
  take(Console(), place.row, place.column);
}

}  // namespace

void OpenConsole() {
  g_console.input = GetStdHandle(STD_INPUT_HANDLE);
  g_console.output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  g_console.input_is_console = GetConsoleMode(g_console.input, &mode) != 0;
  if (g_console.input_is_console) {
    g_console.has_input_mode = true;
    g_console.saved_input_mode = mode;
  } else {
    g_console.input_type = GetFileType(g_console.input);
  }
  g_console.output_is_console = GetConsoleMode(g_console.output, &mode) != 0;
  if (g_console.output_is_console) {
    g_console.has_output_mode = true;
    g_console.saved_output_mode = mode;
    g_console.has_cursor =
        GetConsoleCursorInfo(g_console.output, &g_console.saved_cursor) != 0;
  }
  // Only a redirected output needs the written text.
  Console().transcript_kept = !g_console.output_is_console;
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  EnterProgramModes();
  // The console keeps what it shows; the program's writes always reach it.
  MarkShownStale(g_console.shown);
  TakeConsoleCursor(TakeStartPosition);
}

void RestoreConsole() {
  g_console.owner = Owner::kNobody;
  RestoreModes();
  g_console.cursor_hidden = false;
}

bool StandardInputIsConsole() { return g_console.input_is_console; }

bool StandardOutputIsConsole() { return g_console.output_is_console; }

void RenderConsole() { Render(false); }

void RenderLastScreen() { Render(true); }

void Beep() { RingBell(Console()); }

void HandConsoleToCommand() {
  Render(true);
  RestoreConsole();
  // The cursor stays hidden: a viewer's window in front of the console
  // leaves the launcher in sight, and a program that draws on the console
  // shows the cursor where it wants one.
  if (g_console.output_is_console) SetCursorVisible(false);
  g_console.owner = Owner::kCommand;
}

void TakeConsoleBack() {
  EnterProgramModes();
  if (g_console.output_is_console) SetCursorVisible(false);
  TakeConsoleCursor(TakePositionAfterCommand);
  // The command may have drawn anywhere, or cleared the window (cls): the
  // next render paints it whole.
  g_console.shown.known = false;
}
