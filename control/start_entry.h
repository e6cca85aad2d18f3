// Starting one entry: the placeholder %PWD%, the batch file in TEMP and the
// command interpreter that runs it.
#pragma once

#include "core/command_line.h"
#include "core/text.h"

// The command text C (the entry up to the last placeholder, each placeholder
// replaced by the directory text) and the rest R behind the last one.
struct Expansion {
  Text command;
  Text rest;
};

// The drive letter, ":\" and |working_path|: "C:\" for the root.
Text DirectoryText(int drive_number, const Text& working_path);

// Replaces every "%PWD%" of |entry|, matched exactly, by the directory text.
Expansion ExpandPlaceholders(const Text& entry, int drive_number,
                             const Text& working_path);

// Runs |entry| through the batch file ~zeig_pr.bat in TEMP, with its output
// sent to ~OUT.TXT and ~ERR.TXT there, waits for it and deletes the batch
// file. Every failure ends the program with its report. False, with nothing
// touched, when another launcher is running an entry in the same TEMP.
bool StartPresentation(const Text& entry, int drive_number,
                       const Text& working_path);
