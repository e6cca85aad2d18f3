// The seam names no OS header.
// Refused: (seam) includes the OS header <termios.h>
#include <termios.h>
