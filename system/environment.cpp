// Placeholder: being written.
#include "system/environment.h"
#include <cstdlib>
Text GetEnvironmentValue(const Text&, CallSite) { return {}; }
