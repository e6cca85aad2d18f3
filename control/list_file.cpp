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

ListForCheck ReadListForCheck() {
  ListForCheck list;
  OpenForReading(kListFileName);
  while (!AtEndOfFile()) {
    std::size_t length = 0;
    std::optional<Text> line = ReadTextLineOrLength(length);
    if (list.entries.size() < static_cast<std::size_t>(kListSlots)) {
      list.entries.push_back({line.value_or(Text()), line ? 0 : length});
    } else if (!line || line->find_first_not_of(' ') != Text::npos) {
      ++list.lines_left;
    }
  }
  CloseFile();
  return list;
}
