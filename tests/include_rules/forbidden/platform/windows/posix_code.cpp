// Nor any file of the POSIX platform.
// Refused: (windows) includes "platform/posix/descriptor_posix.h"
#include "platform/posix/descriptor_posix.h"
