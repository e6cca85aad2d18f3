// The check of the list before the talk: inhalt.txt read as a start reads
// it, each entry looked at without running a word of it, and TEMP.
#pragma once

// Writes one German line per entry to standard output ("in Ordnung", or
// what a start of it would meet), a line for lines past the 20th, one for
// TEMP and a last line that sums up. Returns 0 when nothing is wrong, else
// kCheckFoundFaults. A list that cannot be read ends the run with its
// failure's message as one line on standard error and kEndAfterFailure.
int CheckPresentationList();
