// Reading the list file inhalt.txt into the program state.
#pragma once

#include "control/program_state.h"

inline constexpr char kListFileName[] = "inhalt.txt";

// Reads inhalt.txt of the current directory, one entry per line, into
// PresentationList and EntryCount. Lines past the 20th are not read. Every
// failure ends the program with its report.
void ReadPresentationList(ProgramState& state);

// The same for the check of the list, which also tells whether the file
// goes on behind the 20th line (nothing of it is read into the list).
bool ReadPresentationListTellingRest(ProgramState& state);
