// The check of one entry of the list, as a start of it would meet it: its
// length in the batch file, what the command processor reads of it, and
// whether the programs, files and folders its words name are there, taken
// in the folder where each command runs. Nothing of it is run.
#pragma once

#include <vector>

#include "core/text.h"
#include "core/working_directory.h"

// What a start of |entry| (a line of the list) would meet, each a German
// phrase in code page 437; none when the start would reach its command.
// |directory| is the drive and directory a start puts for %PWD%, |temp|
// the value of TEMP.
std::vector<Text> FindingsOfEntry(const Text& entry,
                                  const WorkingDirectory& directory,
                                  const Text& temp);
