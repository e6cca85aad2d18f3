// Placeholder: being written.
#include "system/directory.h"
#include <cstdlib>
// Drive 25 is Z, counted from 0 for A; the empty path means the root.
WorkingDirectory QueryWorkingDirectory() { return {25, {}}; }
bool IsBlank(const Text&) { return true; }
