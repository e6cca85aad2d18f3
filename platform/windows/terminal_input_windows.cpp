// Keys on Windows: from the console's key events, or a byte at a time from
// a file or a pipe, and a wait on the console input handle that costs
// nothing while the speaker does not press a button.
#include <windows.h>

#include <algorithm>
#include <array>

#include "core/console.h"
#include "core/console_keys.h"
#include "core/key_queue.h"
#include "platform/host/host_terminal.h"
#include "platform/terminal.h"
#include "platform/windows/terminal_state_windows.h"

namespace {

// Takes waiting console events until a key is among them, so that a paste
// of any size waits in the console's buffer, not in the program's memory.
void ReadConsoleEvents() {
  while (g_console.keys.empty()) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(g_console.input, &waiting) ||
        waiting == 0) {
      return;
    }
    std::array<INPUT_RECORD, 64> records{};
    DWORD got = 0;
    if (!ReadConsoleInputW(g_console.input, records.data(),
                           static_cast<DWORD>(records.size()), &got) ||
        got == 0) {
      return;
    }
    for (DWORD i = 0; i < got; ++i) {
      // The next render paints the resized window whole.
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
        g_console.shown.known = false;
      }
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      ConsoleKeyEvent event;
      event.key_down = key.bKeyDown != 0;
      event.virtual_key = key.wVirtualKeyCode;
      event.scan_code = key.wVirtualScanCode;
      event.character = key.uChar.UnicodeChar;
      event.control_keys = key.dwControlKeyState;
      Text text = KeyOfEvent(event);
      if (text.empty()) continue;
      // A key held down comes as one event with a count of repeats.
      constexpr WORD kMaxRepeats = 64;
      const WORD repeats = std::clamp<WORD>(key.wRepeatCount, 1, kMaxRepeats);
      for (WORD repeat = 0; repeat < repeats; ++repeat) {
        g_console.keys.push_back(text);
      }
    }
  }
}

[[noreturn]] void EndOfInput() { EndProgram(); }

// Standard input is no console: each byte is a key, its end the end.
Text ReadByteKey() {
  if (g_console.input_type == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (PeekNamedPipe(g_console.input, nullptr, 0, nullptr, &available,
                      nullptr)) {
      if (available == 0) return {};
    } else if (GetLastError() == ERROR_BROKEN_PIPE) {
      EndOfInput();  // the writer has gone
    }
    // A pipe that cannot be peeked at is read as it comes.
  }
  char byte = 0;
  DWORD got = 0;
  if (!ReadFile(g_console.input, &byte, 1, &got, nullptr) || got == 0) {
    EndOfInput();
  }
  return Text(1, byte);
}

}  // namespace

Text ReadKey() {
  if (!g_console.input_is_console) return ReadByteKey();
  ReadConsoleEvents();
  return TakeKey(g_console.keys);
}

void ReleaseTimeSlice() {
  RenderConsole();
  if (!g_console.keys.empty()) return;
  if (g_console.input_is_console) {
    // Signalled while events wait; ReadKey takes all of them, so this
    // sleeps until the next one.
    WaitForSingleObject(g_console.input, INFINITE);
  } else if (g_console.input_type == FILE_TYPE_PIPE) {
    Sleep(10);  // a pipe cannot be waited on
  }
}

void WaitForPromptKey() {
  RenderConsole();
  if (g_console.input_is_console) FlushConsoleInputBuffer(g_console.input);
  g_console.keys.clear();
  WaitForKey();
}
