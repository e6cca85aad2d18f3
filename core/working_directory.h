// The current drive and directory as the program keeps them, and the rules
// that choose and form the path. Pure code; the platform asks the system.
#pragma once

#include <functional>
#include <string_view>

#include "core/text.h"

struct WorkingDirectory {
  int DriveNumber = 0;  // 0 = A
  // Without drive, colon and leading backslash; backslash-separated; empty
  // for the root directory.
  Text WorkingPath;
};

// True when |path| is empty or holds blanks (32) only.
bool IsBlank(const Text& path);

// |long_form| unless it is blank; then what |ask_short_form| yields, which
// is final even when empty (the root). |ask_short_form| is called only then.
Text ChooseWorkingPath(const Text& long_form,
                       const std::function<Text()>& ask_short_form);

// The working-path form of the absolute host path |absolute_posix_path|:
// leading and trailing '/' dropped, every other '/' written as '\', all
// other bytes unchanged; "" for "/".
Text WorkingPathOfHostPath(std::string_view absolute_posix_path);
