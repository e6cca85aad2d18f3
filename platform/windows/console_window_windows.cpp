#include <windows.h>

#include "platform/console_window.h"

bool ConsoleClosesWithProgram() {
  // Room for two: whether anyone else is there is all that counts.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// The console's wide-character calls show every glyph of code page 437.
bool ConsoleShowsHalfBlocks() { return true; }
