// The environment the process received.
#pragma once

#include <source_location>

#include "core/text.h"

// The value of the variable |name| (exact, case-sensitive on POSIX; Windows
// itself ignores the letter case of names), unchanged; the empty text when
// it is not set. A name that is empty or holds a blank or '=' ends the
// program with failure 5. On Windows the value is read in wide characters
// and becomes code page 437 text, as every other outside text does; a value
// that code page 437 or the console's code page (in which cmd reads the
// batch file) cannot hold goes by its short form when it names a file or
// folder that has one, and else shows '?' for each character code page 437
// lacks (see EnvironmentValueIsSpelled).
Text GetEnvironmentValue(const Text& name, CallSite at = CallSite::current());

// Whether GetEnvironmentValue gives the value of |name| itself or its short
// form: false only on Windows, for a value that code page 437 or the
// console's code page cannot hold even by a short form. Such a value must
// not be used as a path: a '?' is in no file name, and no other name may
// stand in for it.
bool EnvironmentValueIsSpelled(const Text& name,
                               CallSite at = CallSite::current());
