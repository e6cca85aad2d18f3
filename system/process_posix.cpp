// Placeholder: being written.
#include "system/process.h"
#include <cstdlib>
void RunCommandLine(const Text&, CallSite) {}
