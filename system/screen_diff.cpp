// Placeholder: being written.
#include "system/screen_diff.h"
#include <cstdlib>
// Leaves |out| as it was; RenderToTerminal writes nothing when it is empty.
void RenderDifference(ConsoleModel&, ShownScreen&, bool, std::string&) {}
void MarkShownStale(ShownScreen&) {}
