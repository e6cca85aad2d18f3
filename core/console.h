// The one console of the program run: the operations of the console model,
// applied to the single instance that the platform layer renders.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/console_model.h"

// The console of this run.
ConsoleModel& Console();

// The PC colours that the screen uses, by name (0 to 15; 16 and more blink).
inline constexpr int kBlack = 0;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightRed = 12;
inline constexpr int kYellow = 14;

void ClearScreen();
void SetColor(std::optional<int> foreground,
              std::optional<int> background = std::nullopt);
void LocateCursor(std::optional<int> row,
                  std::optional<int> column = std::nullopt);
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
void TabTo(std::int16_t column);
void WriteNumberLine(std::int16_t value);
