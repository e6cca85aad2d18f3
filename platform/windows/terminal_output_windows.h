// Standard output of the Windows console: the console model drawn into the
// console window by difference with the wide-character calls, or written
// as its text to a file or a pipe, and the console's cursor.
#pragma once

#include <windows.h>

// The console's screen buffer, when standard output is the console.
bool ScreenInfo(CONSOLE_SCREEN_BUFFER_INFO& info);

// Shows or hides the console's cursor, when it has one.
void SetCursorVisible(bool visible);

// Renders what changed in the model: into the console window (with
// |place_cursor| the cursor at the write position), or to a file or a
// pipe as its text.
void Render(bool place_cursor);
