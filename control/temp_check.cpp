#include "control/temp_check.h"

#include <cstddef>
#include <string>

#include "core/cp437.h"
#include "core/dos_path.h"
#include "core/encoding.h"
#include "platform/lookup.h"
#include "platform/temp_folder.h"

namespace {

// The longest TEMP with which "cmd /c " and the batch file's path still fit
// the 124 characters of a command line.
constexpr std::size_t kMaxTempLength = 104;

// A host text (a path, a file name) as the check's lines show it.
Text Shown(const Text& host_text) { return ShownText(HostForm(host_text)); }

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

}  // namespace

TempCheck CheckTemp(const Text& temp) {
  const Text fault = TempFault(temp);
  if (!fault.empty()) return {{fault}, false};
  Text line = Cp437("TEMP: ") + Shown(temp.empty() ? Text("\\") : temp);
  if (StateOfTempFolder() == TempState::kToBeMade) {
    line += Cp437(" (wird beim ersten Start angelegt)");
  }
  return {{line}, true};
}
