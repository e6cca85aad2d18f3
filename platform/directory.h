// The current drive and directory, found once at start.
#pragma once

#include "core/working_directory.h"

// The long form when it is neither empty nor blanks only, else the short
// form. When even the short form cannot be found, writes "Fehler beim Pfad
// ermitteln: " and the error code as one line and ends the program; in a
// console that closes with the program, the failure report's key prompt
// comes first.
WorkingDirectory QueryWorkingDirectory();
