#include "control/key_dispatch.h"

#include "control/start_entry.h"
#include "core/console.h"
#include "core/cp437.h"
#include "core/encoding.h"
#include "platform/command_text.h"
#include "platform/terminal.h"
#include "screen/status_line.h"

namespace {

const Text kPageDown("\0Q", 2);
const Text kPageUp("\0I", 2);
const Text kF5("\0?", 2);
const Text kEsc("\x1b");
const Text kFullStop(".");

bool IsQuitKey(const Text& key) { return key == kF5 || key == kEsc; }

// The entry after |entry|, from the last back to the first.
std::int16_t NextEntry(const ProgramState& state) {
  return static_cast<std::int16_t>(state.CurrentEntry % state.EntryCount + 1);
}

std::int16_t PreviousEntry(const ProgramState& state) {
  return static_cast<std::int16_t>(
      (state.EntryCount + state.CurrentEntry - 2) % state.EntryCount + 1);
}

}  // namespace

void ActOnKey(ProgramState& state, const Text& key) {
  // With no entry there is nothing to select or start.
  const bool has_entries = state.EntryCount > 0;
  if (key == kPageDown && has_entries) {
    state.CurrentEntry = NextEntry(state);
  } else if (key == kPageUp && has_entries) {
    state.CurrentEntry = PreviousEntry(state);
  } else if (key == kFullStop && has_entries) {
    StartSelectedEntry(state);
  } else if (IsQuitKey(key)) {
    ConfirmQuit(state);
  } else {
    Beep();
  }
}

void ConfirmQuit(ProgramState& state) {
  ShowStatus(kLightRed, Cp437("Beenden?"));
  ShowButtonLabels(Cp437("Nein"), Cp437("Ja"), Text(), Text());
  for (;;) {
    const Text key = WaitForKey();
    if (IsQuitKey(key)) return;
    if (key == kFullStop) {
      state.Running = false;
      return;
    }
    Beep();
  }
}

void StartSelectedEntry(ProgramState& state) {
  for (;;) {
    ShowStatus(kLightGreen, Cp437("Präsentation wird abgespielt.."));
    if (StartPresentation(CommandText(Entry(state, state.CurrentEntry)),
                          state.DriveNumber, state.WorkingPath)) {
      break;
    }
    // Another launcher runs an entry in this TEMP: nothing happened, the
    // selection stays, and the next key counts as in the selection.
    ShowStatus(kLightRed, Cp437(
        "TEMP wird von einem anderen Folienreihenschaltwerk benutzt"));
    const Text key = WaitForKey();
    if (key != kFullStop) {
      ActOnKey(state, key);
      return;
    }
  }
  state.CurrentEntry = NextEntry(state);
  while (!ReadKey().empty()) {
  }
}
