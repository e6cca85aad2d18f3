#include "control/list_file.h"

#include "platform/files.h"

namespace {

bool ReadList(ProgramState& state, bool tell_rest) {
  state.EntryCount = 0;
  OpenForReading(kListFileName);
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
