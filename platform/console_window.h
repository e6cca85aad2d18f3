// Whether the console goes away with the program.
#pragma once

// True on Windows when the program has a console of its own: started by a
// double click, not from a prompt, so the window closes when the program
// ends (the console's process list holds only this program). Never on
// POSIX, where the terminal stays the user's.
bool ConsoleClosesWithProgram();
