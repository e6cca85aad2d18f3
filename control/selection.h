// The selection in the list: what a key asks for there, and which entry
// the selection keys select, with the wrap at both ends. Pure code.
#pragma once

#include <cstdint>

#include "core/text.h"

// The keys of the presenter.
inline const Text kPageDownKey("\0Q", 2);
inline const Text kPageUpKey("\0I", 2);
inline const Text kF5Key("\0?", 2);
inline const Text kEscKey("\x1b");
inline const Text kFullStopKey(".");

// F5 and Esc alike: the presenter's Esc button sends either.
inline bool IsQuitKey(const Text& key) {
  return key == kF5Key || key == kEscKey;
}

// The entry after |current| in a list of |count| entries (1 to |count|),
// from the last back to the first.
std::int16_t NextEntry(std::int16_t current, std::int16_t count);

// The entry before |current|, from the first to the last.
std::int16_t PreviousEntry(std::int16_t current, std::int16_t count);

enum class SelectionAction { kSelect, kStart, kAskToQuit, kBeep };

struct SelectionStep {
  SelectionAction action;
  std::int16_t entry;  // selected afterwards: |current| unless kSelect
};

// What |key| does with entry |current| of |count| selected, the first
// matching test deciding: Page Down, Page Up, the full stop, F5 or Esc,
// and a beep for every other key. With no entry there is nothing to select
// or start, and the selection keys and the full stop beep.
SelectionStep StepOfKey(const Text& key, std::int16_t current,
                        std::int16_t count);
