// On POSIX the program runs in a terminal that outlives it.
#include "platform/console_window.h"

bool ConsoleClosesWithProgram() { return false; }
