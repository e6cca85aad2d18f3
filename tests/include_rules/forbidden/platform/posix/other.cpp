// One platform never includes the other.
#include "platform/windows/file_errors_windows.h"
