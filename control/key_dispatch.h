// What each key does: in the selection and in the quit confirmation.
#pragma once

#include <optional>

#include "control/program_state.h"
#include "core/text.h"

// Acts on |key| in the selection (see StepOfKey): next or previous entry,
// start the entry, ask whether to quit, or beep. When a start did not
// happen, returns what the status line says instead, in light red in place
// of the entry's text until the next key, which the main loop then acts on
// as on any other.
[[nodiscard]] std::optional<Text> ActOnKey(ProgramState& state,
                                           const Text& key);

// Asks "Beenden?" and waits for the answer: the full stop clears Running,
// F5 or Esc cancel, every other key beeps.
void ConfirmQuit(ProgramState& state);

// The full stop in the selection: shows that the entry plays, starts it,
// selects the next entry and discards the keys typed meanwhile. When the
// start did not happen (another launcher or another user in TEMP, an output
// file the interpreter could not write), keeps the selection and returns
// why.
[[nodiscard]] std::optional<Text> StartSelectedEntry(ProgramState& state);
