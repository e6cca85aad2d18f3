// Placeholder: being written.
#include "control/start_entry.h"
#include <cstdlib>
Text DirectoryText(int, const Text&) { return {}; }
Expansion ExpandPlaceholders(const Text& e, int, const Text&) { return {{}, e}; }
void StartPresentation(const Text&, int, const Text&) {}
