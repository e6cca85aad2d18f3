// The environment the process received.
#pragma once

#include <source_location>

#include "core/text.h"

// The value of the variable |name| (exact, case-sensitive), unchanged; the
// empty text when it is not set. A name that is empty or holds a blank or
// '=' ends the program with failure 5.
Text GetEnvironmentValue(
    const Text& name, CallSite at = CallSite::current());
