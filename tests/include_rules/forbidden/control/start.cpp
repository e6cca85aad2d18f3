// control/ may not reach a platform folder.
#include "platform/posix/terminal_description.h"
