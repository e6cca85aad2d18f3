// The seam names no OS header.
#include <termios.h>
