// What the check of the list says of TEMP: the folder a start would use,
// or what would stop a start there.
#pragma once

#include <vector>

#include "core/text.h"

struct TempCheck {
  // The lines to show, beginning with the one about the folder.
  std::vector<Text> lines;
  // Whether a start would get as far as its command.
  bool fine = true;
};

// Looks at the TEMP folder |temp| (TempValue) as a start would meet it,
// without making or changing anything.
TempCheck CheckTemp(const Text& temp);
