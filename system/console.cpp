// Placeholder: being written.
#include "system/console.h"
#include <cstdlib>
// Built on the first call and shared by all callers, so it is ready even for code that runs before
// main.
ConsoleModel& Console() { static ConsoleModel console; return console; }
// The model argument selects the other overload, so this does not call itself.
void ClearScreen() { ClearScreen(Console()); }
void SetColor(std::optional<int> f, std::optional<int> b) { SetColor(Console(), f, b); }
void LocateCursor(std::optional<int> r, std::optional<int> c) { LocateCursor(Console(), r, c); }
void WriteText(std::string_view t) { WriteText(Console(), t); }
void WriteLine(std::string_view t) { WriteLine(Console(), t); }
void TabTo(std::int16_t c) { TabTo(Console(), c); }
void WriteNumberLine(std::int16_t v) { WriteNumberLine(Console(), v); }
