// The state of the program run: the list, the selection and whether the
// loop goes on, and the drive and directory found at start.
#pragma once

#include <array>
#include <cstdint>

#include "core/text.h"
#include "core/working_directory.h"

inline constexpr int kListSlots = 20;

struct ProgramState {
  // Slots 1 to 20 are PresentationList[0] to [19]; unfilled slots are empty.
  std::array<Text, kListSlots> PresentationList;
  std::int16_t EntryCount = 0;
  std::int16_t CurrentEntry = 0;  // 1-based while the loop runs
  bool Running = false;
  // DriveNumber and WorkingPath, found once at start and never changed.
  WorkingDirectory Directory;
};

// The state as a run of the launcher or a check of the list begins: the
// drive and directory QueryWorkingDirectory finds (it ends the program when
// even the short form cannot be found), no list yet.
ProgramState StateAtStart();

// The text of slot |number| (1-based).
inline const Text& Entry(const ProgramState& state, int number) {
  return state.PresentationList[static_cast<std::size_t>(number - 1)];
}
