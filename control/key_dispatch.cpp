#include "control/key_dispatch.h"

#include "control/selection.h"
#include "control/start_entry.h"
#include "core/command_line.h"
#include "core/console.h"
#include "core/cp437.h"
#include "core/encoding.h"
#include "platform/command_text.h"
#include "platform/terminal.h"
#include "screen/status_line.h"

namespace {

// "~zeig_pr.lck" of kLockName and the like.
Text FileName(const char* name) { return Text(name + 1); }

// What the status line says of a start that did not happen.
Text WhyNotStarted(const StartOutcome& outcome) {
  using Kind = StartOutcome::Kind;
  switch (outcome.kind) {
    case Kind::kRan:
      break;
    case Kind::kTempInUse:
      return Cp437(
          "TEMP wird von einem anderen Folienreihenschaltwerk benutzt");
    case Kind::kOthersFile:
      return FileName(outcome.file) +
             Cp437(" in TEMP gehört einem anderen Benutzer");
    case Kind::kNoAccess:
      return Cp437("Kein Zugriff auf ") + FileName(outcome.file) +
             Cp437(" in TEMP");
    case Kind::kOutputRefused:
      return Cp437(kOutputFileRefused);
    case Kind::kOutputPathMissing:
      return Cp437(kOutputPathMissing);
    case Kind::kLineRefused:
      return Cp437(kRefusedSyntax);
  }
  return {};
}

}  // namespace

std::optional<Text> ActOnKey(ProgramState& state, const Text& key) {
  const SelectionStep step =
      StepOfKey(key, state.CurrentEntry, state.EntryCount);
  switch (step.action) {
    case SelectionAction::kSelect:
      state.CurrentEntry = step.entry;
      break;
    case SelectionAction::kStart:
      return StartSelectedEntry(state);
    case SelectionAction::kAskToQuit:
      ConfirmQuit(state);
      break;
    case SelectionAction::kBeep:
      Beep();
      break;
  }
  return std::nullopt;
}

void ConfirmQuit(ProgramState& state) {
  ShowStatus(kLightRed, Cp437("Beenden?"));
  ShowButtonLabels(Cp437("Nein"), Cp437("Ja"), Text(), Text());
  for (;;) {
    const Text key = WaitForKey();
    if (IsQuitKey(key)) return;
    if (key == kFullStopKey) {
      state.Running = false;
      return;
    }
    Beep();
  }
}

std::optional<Text> StartSelectedEntry(ProgramState& state) {
  ShowStatus(kLightGreen, Cp437("Präsentation wird abgespielt.."));
  const StartOutcome outcome = StartPresentation(
      CommandText(Entry(state, state.CurrentEntry)), state.Directory);
  // Nothing ran: the selection stays.
  if (outcome.kind != StartOutcome::Kind::kRan) return WhyNotStarted(outcome);
  state.CurrentEntry = NextEntry(state.CurrentEntry, state.EntryCount);
  while (!ReadKey().empty()) {
  }
  return std::nullopt;
}
