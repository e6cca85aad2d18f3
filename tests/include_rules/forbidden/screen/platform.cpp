// And never the seam.
// Refused: (screen) includes "platform/terminal.h"
#include "platform/terminal.h"
