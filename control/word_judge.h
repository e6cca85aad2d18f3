// The check of an entry's words against the file system: each program,
// file, folder and redirection target in the folder where its command runs.
#pragma once

#include <vector>

#include "core/command_scan.h"
#include "core/text.h"

// Adds to |findings| what a start would meet of the words of |line|, whose
// first command runs in |start_folder|.
void JudgeWords(const ScannedLine& line, Text start_folder,
                std::vector<Text>& findings);
