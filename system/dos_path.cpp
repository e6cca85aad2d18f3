// Placeholder: being written.
#include "system/dos_path.h"
#include <cstdlib>
std::optional<std::string> HostPathOf(std::string_view d) { return std::string(d); }
