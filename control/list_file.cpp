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
  const ReportNote where(ConsoleClosesWithProgram()
                             ? Cp437("inhalt.txt wurde im Ordner ") +
                                   DirectoryText(state.Directory) +
                                   Cp437(" gesucht")
                             : Text());
  OpenForReading(kListFileName);
}

}  // namespace

void ReadPresentationList(ProgramState& state) {
  state.EntryCount = 0;
  OpenList(state);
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
