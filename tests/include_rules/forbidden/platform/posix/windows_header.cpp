// Nor its system's headers.
// Refused: (posix) includes <windows.h>, a Windows header
#include <windows.h>
