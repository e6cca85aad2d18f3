#include "control/list_check.h"

#include <cstddef>
#include <string>
#include <vector>

#include "control/entry_check.h"
#include "control/list_file.h"
#include "control/options.h"
#include "control/program_state.h"
#include "control/temp_check.h"
#include "core/cp437.h"
#include "core/failure.h"
#include "platform/plain_text.h"
#include "platform/temp_folder.h"

namespace {

void Say(const Text& line) {
  WritePlainText(PlainStream::kOutput, line + "\n");
}

// A line of the list longer than a text: the program cannot read the list.
Text TooLongForTheList(std::size_t length) {
  return Cp437("Zeile zu lang: ") + std::to_string(length) +
         Cp437(" Zeichen, höchstens ") + std::to_string(kMaxTextLength) +
         Cp437(" (mit dieser Zeile startet Folienreihenschaltwerk nicht)");
}

Text Joined(const std::vector<Text>& parts) {
  Text joined;
  for (const Text& part : parts) {
    if (!joined.empty()) joined += "; ";
    joined += part;
  }
  return joined;
}

}  // namespace

int CheckPresentationList() {
  ReportFailuresAsLines(Text(kListFileName) + ": ");
  const ProgramState state = StateAtStart();
  const ListForCheck list = ReadListForCheck();

  const Text temp = TempValue();
  int faulty = 0;
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const CheckedLine& entry = list.entries[i];
    const std::vector<Text> faults =
        entry.too_long > 0
            ? std::vector<Text>{TooLongForTheList(entry.too_long)}
            : FindingsOfEntry(entry.text, state.Directory, temp);
    Text line = Cp437("Eintrag ") + std::to_string(i + 1) + ": ";
    if (!faults.empty()) {
      ++faulty;
      line += Joined(faults);
    } else if (entry.text.empty()) {
      line += Cp437("leer, startet nichts");
    } else {
      line += Cp437("in Ordnung");
    }
    Say(line);
  }
  if (list.entries.empty()) Say(Cp437("inhalt.txt hat keine Einträge"));
  if (list.lines_left > 0) {
    // Talks there can never be picked.
    ++faulty;
    Say(Cp437("Zeilen nach der 20. werden nicht gelesen: ") +
        std::to_string(list.lines_left) +
        Cp437(list.lines_left == 1 ? " Vortrag lässt sich nie wählen"
                                   : " Vorträge lassen sich nie wählen"));
  }

  const TempCheck temp_check = CheckTemp(temp);
  for (const Text& line : temp_check.lines) Say(line);

  const bool fine = faulty == 0 && temp_check.fine;
  Say(Cp437(fine ? "Alles in Ordnung." : "Nicht in Ordnung."));
  return fine ? 0 : kCheckFoundFaults;
}
