// The environment as each platform reads it, for environment.cpp, which
// checks the names and reports.
#pragma once

#include "core/text.h"

struct HostValue {
  // The value as the program's text; empty when the variable is not set.
  Text text;
  // False when |text| is only a shown form (see EnvironmentValueIsSpelled).
  bool spelled = true;
};

// The value of |name|, a valid name without a zero byte: on POSIX its bytes,
// on Windows its wide characters as code page 437, or its short form.
HostValue HostEnvironmentValue(const Text& name);
