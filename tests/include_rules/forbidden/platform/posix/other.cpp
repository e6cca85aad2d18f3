// One platform never includes the other.
// Refused: (posix) includes "platform/windows/file_errors_windows.h"
#include "platform/windows/file_errors_windows.h"
