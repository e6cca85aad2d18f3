// The current drive and directory, found once at start.
#pragma once

#include <functional>
#include <string_view>

#include "system/text.h"

struct WorkingDirectory {
  int DriveNumber = 0;  // 0 = A
  // Without drive, colon and leading backslash; backslash-separated; empty
  // for the root directory.
  Text WorkingPath;
};

// The long form when it is neither empty nor blanks only, else the short
// form. When even the short form cannot be found, writes "Fehler beim Pfad
// ermitteln: " and the error code as one line and ends the program.
WorkingDirectory QueryWorkingDirectory();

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
