// The current drive and directory, found once at start.
#pragma once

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
