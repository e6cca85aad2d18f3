// The command's output files in TEMP, looked at before cmd runs the batch
// file: cmd would only say that it cannot open one, and the command would
// not run; the program says so itself and does not start cmd.
#pragma once

#include "core/text.h"

// Whether cmd's redirection can write |name| (a DOS path) as a file of the
// user's own: made when it is missing, and else no read-only file, folder,
// link or file with a second name, and no file that another program holds
// open without sharing its writing. It is not emptied: cmd does that.
bool OutputFileIsWritable(const Text& name);
