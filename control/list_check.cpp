#include "control/list_check.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "control/entry_check.h"
#include "control/list_file.h"
#include "control/options.h"
#include "core/cp437.h"
#include "core/dos_path.h"
#include "core/encoding.h"
#include "core/failure.h"
#include "platform/command_text.h"
#include "platform/directory.h"
#include "platform/lookup.h"
#include "platform/plain_text.h"
#include "platform/temp_folder.h"

namespace {

// The longest TEMP with which "cmd /c " and the batch file's path still fit
// the 124 characters of a command line.
constexpr std::size_t kMaxTempLength = 104;

void Say(const Text& line) { WritePlainText(PlainStream::kOutput, line + "\n"); }

// A host text (a path, a file name) as the check's lines show it.
Text Shown(const Text& host_text) { return ShownText(HostForm(host_text)); }

// A line of the list longer than a text: the program cannot read the list.
Text TooLongForTheList(std::size_t length) {
  return Cp437("Zeile zu lang: ") + std::to_string(length) +
         Cp437(" Zeichen, höchstens ") + std::to_string(kMaxTextLength) +
         Cp437(": mit dieser Zeile startet Folienreihenschaltwerk nicht");
}

// What is wrong with TEMP; nothing when the folder is usable.
Text TempFault(const Text& temp) {
  const Text shown = Shown(temp.empty() ? Text("\\") : temp);
  const TempState state = StateOfTempFolder();
  // Only shown, such a TEMP has a '?' for each character the code page
  // lacks: what is wrong is the character, not the name.
  if (state != TempState::kNotInCodePage) {
    if (temp.size() > kMaxTempLength) {
      return Cp437("TEMP ist zu lang: ") + std::to_string(temp.size()) +
             Cp437(" Zeichen, höchstens ") + std::to_string(kMaxTempLength);
    }
    if (!IsValidFileName(temp + "\\~zeig_pr.bat")) {
      return Cp437(
                 "TEMP enthält Zeichen, die kein Dateiname enthalten darf: ") +
             shown;
    }
  }
  switch (state) {
    case TempState::kUsable:
    case TempState::kToBeMade:
      return {};
    case TempState::kNotInCodePage:
      return Cp437("TEMP: ") + shown +
             Cp437(" hat Zeichen außerhalb von Codepage 437 und keinen "
                   "kurzen Namen");
    case TempState::kMissing:
      return Cp437("TEMP: ") + shown + Cp437(" gibt es nicht");
    case TempState::kNotAFolder:
      return Cp437("TEMP: ") + shown + Cp437(" ist kein Ordner");
    case TempState::kNotWritable:
      return Cp437("TEMP: ") + shown + Cp437(" ist nicht beschreibbar");
    case TempState::kRefused:
      return Cp437("TEMP: ") + shown +
             Cp437(" ist ein Verweis oder gehört einem anderen Benutzer");
    case TempState::kExpandedByCmd:
      return Cp437("TEMP: ") + shown +
             Cp437(" hat Prozentzeichen, die cmd ersetzen würde, auch im "
                   "kurzen Namen");
  }
  return {};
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
  const WorkingDirectory directory = QueryWorkingDirectory();
  const ListForCheck list = ReadListForCheck();

  const Text temp = TempValue();
  int faulty = 0;
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const CheckedLine& entry = list.entries[i];
    const std::vector<Text> faults =
        entry.too_long > 0
            ? std::vector<Text>{TooLongForTheList(entry.too_long)}
            : FindingsOfEntry(entry.text, directory, temp);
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

  const Text temp_fault = TempFault(temp);
  if (temp_fault.empty()) {
    Text line = Cp437("TEMP: ") + Shown(temp.empty() ? Text("\\") : temp);
    if (StateOfTempFolder() == TempState::kToBeMade) {
      line += Cp437(" (wird beim ersten Start angelegt)");
    }
    Say(line);
  } else {
    Say(temp_fault);
  }

  const bool fine = faulty == 0 && temp_fault.empty();
  Say(Cp437(fine ? "Alles in Ordnung." : "Nicht in Ordnung."));
  return fine ? 0 : kCheckFoundFaults;
}
