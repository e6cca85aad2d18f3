// Placeholder: being written.
#include "screen/frame.h"
#include <cstdlib>
void DrawFrame() {}
