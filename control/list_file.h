// Reading the list file inhalt.txt into the program state.
#pragma once

#include <cstddef>
#include <vector>

#include "control/program_state.h"

inline constexpr char kListFileName[] = "inhalt.txt";

// Reads inhalt.txt of the current directory, one entry per line, into
// PresentationList and EntryCount. Lines past the 20th are not read. Every
// failure ends the program with its report.
void ReadPresentationList(ProgramState& state);

// A line of the list as the check of the list reads it: its text, or the
// length of a line too long for the program to read.
struct CheckedLine {
  Text text;
  std::size_t too_long = 0;  // its length; 0: it was read
};

struct ListForCheck {
  std::vector<CheckedLine> entries;  // the first 20 lines
  int lines_left = 0;  // lines past the 20th that hold more than blanks
};

// Reads inhalt.txt as ReadPresentationList does, but reads on over a line
// too long for a text (the program itself ends there) and counts the
// lines that no slot takes. Every other failure ends the program with its
// report.
ListForCheck ReadListForCheck();
