#include "control/list_file.h"

#include "platform/files.h"

void ReadPresentationList(ProgramState& state) {
  state.EntryCount = 0;
  OpenForReading(kListFileName);
  // Lines past the last slot stay unread: nothing of them is kept.
  while (state.EntryCount < kListSlots && !AtEndOfFile()) {
    ++state.EntryCount;
    state.PresentationList[static_cast<std::size_t>(state.EntryCount - 1)] =
        ReadTextLine();
  }
  CloseFile();
}
