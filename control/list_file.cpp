#include "control/list_file.h"

#include "control/start_entry.h"
#include "core/cp437.h"
#include "platform/console_window.h"
#include "platform/failure_prompt.h"
#include "platform/files.h"

namespace {

// Started from a shortcut whose "Ausführen in" is empty, the program looks
// for the list in a folder that nobody chose: in a window of its own the
// report of a failed open says which.
void OpenList(const ProgramState& state) {
  const ReportNote where(
      ConsoleClosesWithProgram()
          ? Cp437("inhalt.txt wurde gesucht im Ordner ") +
                DirectoryText(state.DriveNumber, state.WorkingPath)
          : Text());
  OpenForReading(kListFileName);
}

bool ReadList(ProgramState& state, bool tell_rest) {
  state.EntryCount = 0;
  OpenList(state);
  // Lines past the last slot stay unread: nothing of them is kept.
  while (state.EntryCount < kListSlots && !AtEndOfFile()) {
    ++state.EntryCount;
    state.PresentationList[static_cast<std::size_t>(state.EntryCount - 1)] =
        ReadTextLine();
  }
  const bool rest = tell_rest && !AtEndOfFile();
  CloseFile();
  return rest;
}

}  // namespace

void ReadPresentationList(ProgramState& state) { ReadList(state, false); }

bool ReadPresentationListTellingRest(ProgramState& state) {
  return ReadList(state, true);
}
