// A platform folder the rules do not know: no rule would hold its includes.
// Refused: in a folder the layers do not know
#include "platform/terminal.h"
