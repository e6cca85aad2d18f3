#include "core/console.h"

ConsoleModel& Console() {
  static ConsoleModel console;
  return console;
}

void ClearScreen() { ClearScreen(Console()); }

void SetColor(std::optional<int> foreground, std::optional<int> background) {
  SetColor(Console(), foreground, background);
}

void LocateCursor(std::optional<int> row, std::optional<int> column) {
  LocateCursor(Console(), row, column);
}

void WriteText(std::string_view text) { WriteText(Console(), text); }

void WriteLine(std::string_view text) { WriteLine(Console(), text); }

void TabTo(std::int16_t column) { TabTo(Console(), column); }

void WriteNumberLine(std::int16_t value) { WriteNumberLine(Console(), value); }
