// Placeholder: being written.
#include "screen/status_line.h"
#include <cstdlib>
void ShowStatus(int, const Text&) {}
void ShowButtonLabels(const Text&, const Text&, const Text&, const Text&) {}
