// The core names no OS header.
// Refused: (core) includes the OS header <unistd.h>
#include <unistd.h>
