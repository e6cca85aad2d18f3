// control/ may not reach a platform folder.
// Refused: (control) includes "platform/posix/terminal_description.h"
#include "platform/posix/terminal_description.h"
