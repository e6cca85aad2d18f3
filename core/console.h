// The one console of the program run: the operations of the console model,
// applied to the single instance that the platform layer renders.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/console_model.h"

// The console of this run.
ConsoleModel& Console();

void ClearScreen();
void SetColor(std::optional<int> foreground,
              std::optional<int> background = std::nullopt);
void LocateCursor(std::optional<int> row,
                  std::optional<int> column = std::nullopt);
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
void TabTo(std::int16_t column);
void WriteNumberLine(std::int16_t value);
