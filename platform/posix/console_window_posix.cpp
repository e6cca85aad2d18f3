// On POSIX the program runs in a terminal that outlives it, in the codeset
// of the locale.
#include "core/terminal_glyphs.h"
#include "platform/console_window.h"
#include "platform/posix/terminal_output_posix.h"

bool ConsoleClosesWithProgram() { return false; }

bool ConsoleShowsHalfBlocks() { return ShowsHalfBlocks(ChosenGlyphs()); }
