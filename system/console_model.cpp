// Placeholder: being written.
#include "system/console_model.h"
#include <cstdlib>
// The reference points into |c|, so it must not outlive the model and shows later changes to the
// cell.
const Cell& CellAt(const ConsoleModel& c, int r, int col) { return c.cells[CellIndex(r, col)]; }
// Gives attribute 7, light grey on black, whatever model is passed.
std::uint8_t CurrentAttribute(const ConsoleModel&) { return 7; }
void ClearScreen(ConsoleModel&) {}
void SetColor(ConsoleModel&, std::optional<int>, std::optional<int>) {}
void LocateCursor(ConsoleModel&, std::optional<int>, std::optional<int>) {}
void WriteText(ConsoleModel&, std::string_view) {}
void WriteLine(ConsoleModel&, std::string_view) {}
void TabTo(ConsoleModel&, std::int16_t) {}
void WriteNumberLine(ConsoleModel&, std::int16_t) {}
void LineEnd(ConsoleModel&) {}
void WriteTeletype(ConsoleModel&, std::string_view) {}
void TakeStartPosition(ConsoleModel&, int, int) {}
void TakePositionAfterCommand(ConsoleModel&, int, int) {}
// Gives an empty string for each row, not eighty blanks.
std::string RowText(const ConsoleModel&, int) { return {}; }
