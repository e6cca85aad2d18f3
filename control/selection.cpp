#include "control/selection.h"

std::int16_t NextEntry(std::int16_t current, std::int16_t count) {
  return static_cast<std::int16_t>(current % count + 1);
}

std::int16_t PreviousEntry(std::int16_t current, std::int16_t count) {
  return static_cast<std::int16_t>((count + current - 2) % count + 1);
}

SelectionStep StepOfKey(const Text& key, std::int16_t current,
                        std::int16_t count) {
  const bool has_entries = count > 0;
  if (key == kPageDownKey && has_entries) {
    return {SelectionAction::kSelect, NextEntry(current, count)};
  }
  if (key == kPageUpKey && has_entries) {
    return {SelectionAction::kSelect, PreviousEntry(current, count)};
  }
  if (key == kFullStopKey && has_entries) {
    return {SelectionAction::kStart, current};
  }
  if (IsQuitKey(key)) return {SelectionAction::kAskToQuit, current};
  return {SelectionAction::kBeep, current};
}
