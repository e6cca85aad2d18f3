// The console window: whether it goes away with the program, and what it
// can show.
#pragma once

// True on Windows when the program has a console of its own: started by a
// double click, not from a prompt, so the window closes when the program
// ends (the console's process list holds only this program). Never on
// POSIX, where the terminal stays the user's.
bool ConsoleClosesWithProgram();

// Whether the console shows the half blocks of code page 437 as halves: the
// Windows console and a terminal in UTF-8 do; a terminal in another codeset
// shows every block as a whole cell. Known once the console is open.
bool ConsoleShowsHalfBlocks();
