// The Windows platform includes no POSIX header.
#include <sys/stat.h>
