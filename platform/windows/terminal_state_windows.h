// The one state of the Windows console, shared by its files
// (terminal_windows.cpp, terminal_output_windows.cpp and
// terminal_input_windows.cpp) and by nothing else.
#pragma once

#include <windows.h>

#include <atomic>

#include "core/key_queue.h"
#include "core/shown_screen.h"

// Where the control handler stands; it runs on a thread of its own.
enum class Owner : LONG { kNobody, kProgram, kCommand };

// The console as the program found it and what it has shown and read there.
struct ConsoleState {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  bool input_is_console = false;
  bool output_is_console = false;
  DWORD input_type = FILE_TYPE_UNKNOWN;
  bool has_input_mode = false;
  DWORD saved_input_mode = 0;
  bool has_output_mode = false;
  DWORD saved_output_mode = 0;
  bool has_cursor = false;
  CONSOLE_CURSOR_INFO saved_cursor{};
  bool cursor_hidden = false;
  std::atomic<Owner> owner{Owner::kNobody};
  std::atomic<bool> restored{true};
  // The window over its buffer when the model was last drawn, and the
  // buffer cell where the screen's top left stands in it.
  SMALL_RECT window{-1, -1, -1, -1};
  SHORT origin_left = -1;
  SHORT origin_top = -1;
  ShownScreen shown;
  KeyQueue keys;
};
extern ConsoleState g_console;
