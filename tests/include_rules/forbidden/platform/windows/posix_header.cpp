// The Windows platform includes no POSIX header.
// Refused: (windows) includes <sys/stat.h>, not a Windows header
#include <sys/stat.h>
