// The core names no OS header.
#include <unistd.h>
