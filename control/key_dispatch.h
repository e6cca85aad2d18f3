// What each key does: in the selection and in the quit confirmation.
#pragma once

#include "control/program_state.h"
#include "core/text.h"

// Acts on |key| in the selection: next or previous entry, start the entry,
// ask whether to quit, or beep. With an empty list the selection keys and
// the full stop beep.
void ActOnKey(ProgramState& state, const Text& key);

// Asks "Beenden?" and waits for the answer: the full stop clears Running,
// F5 or Esc cancel, every other key beeps.
void ConfirmQuit(ProgramState& state);

// The full stop in the selection: shows that the entry plays, starts it,
// selects the next entry and discards the keys typed meanwhile. While
// another launcher runs an entry in the same TEMP, says so in light red
// instead, and takes the next key as a key of the selection.
void StartSelectedEntry(ProgramState& state);
