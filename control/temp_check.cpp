#include "control/temp_check.h"

#include <cstddef>
#include <string>

#include "control/start_entry.h"
#include "core/command_line.h"
#include "core/cp437.h"
#include "core/dos_path.h"
#include "core/encoding.h"
#include "platform/lookup.h"
#include "platform/temp_folder.h"
#include "platform/temp_lock.h"

namespace {

// The longest TEMP with which "cmd /c " and the batch file's path still fit
// the 124 characters of a command line.
constexpr std::size_t kMaxTempLength = 104;

// What a folder of the user's own cannot fix; the user can choose another.
constexpr char kSetOwnTemp[] = "; TEMP auf einen eigenen Ordner setzen";

// What the user may also put right in TEMP itself.
constexpr char kDeleteOrSetOwnTemp[] =
    "; löschen oder TEMP auf einen eigenen Ordner setzen";

// The files of a start in TEMP, in the order a start meets them.
constexpr const char* kTempFiles[] = {kLockName, kBatchName, kOutputFileName,
                                      kErrorFileName};

// A host text (a path, a file name) as the check's lines show it.
Text Shown(const Text& host_text) { return ShownText(HostForm(host_text)); }

// Why the user's own folder |shown| cannot be made.
Text CannotBeMade(const Text& shown) {
  const FolderInTheWay in_the_way = FolderInTheWayOfTemp();
  Text why;
  switch (in_the_way.why) {
    case FolderInTheWay::Why::kNoHome:
      return Cp437(
                 "TEMP ist nicht gesetzt, und ohne HOME gibt es keinen "
                 "eigenen Ordner dafür") +
             kSetOwnTemp;
    case FolderInTheWay::Why::kOthersFolder:
      why = Cp437(" gehört einem anderen Benutzer");
      break;
    case FolderInTheWay::Why::kNotAFolder:
      why = Cp437(" ist kein Ordner");
      break;
    case FolderInTheWay::Why::kNotWritable:
      why = Cp437(" ist nicht beschreibbar");
      break;
  }
  return Cp437("TEMP: ") + shown + Cp437(" kann nicht angelegt werden: ") +
         Shown(in_the_way.folder) + why + kSetOwnTemp;
}

// What is wrong with the folder TEMP names, as it stands now.
Text StateFault(TempState state, const Text& shown) {
  const Text temp = Cp437("TEMP: ") + shown;
  switch (state) {
    case TempState::kUsable:
    case TempState::kToBeMade:
    case TempState::kOpenToOthers:
      return {};
    case TempState::kCannotBeMade:
      return CannotBeMade(shown);
    case TempState::kNotInCodePage:
      return temp + Cp437(
                        " hat Zeichen, die in Codepage 437 oder in der "
                        "Codepage der Konsole fehlen, und keinen kurzen Namen");
    case TempState::kMissing:
      return temp + Cp437(" existiert nicht");
    case TempState::kNotAFolder:
      return temp + Cp437(" ist kein Ordner");
    case TempState::kNotWritable:
      return temp + Cp437(" ist nicht beschreibbar");
    case TempState::kLink:
      return temp + Cp437(" ist ein symbolischer Link") +
             Cp437(kDeleteOrSetOwnTemp);
    case TempState::kOthersFolder:
      return temp + Cp437(" gehört einem anderen Benutzer") + kSetOwnTemp;
    case TempState::kExpandedByCmd:
      return temp + Cp437(
                        " hat Prozentzeichen, die cmd ersetzen würde, auch "
                        "im kurzen Namen");
  }
  return {};
}

// What is wrong with TEMP; nothing when the folder is usable.
Text TempFault(const Text& temp, TempState state) {
  const Text shown = Shown(temp.empty() ? Text("\\") : temp);
  // Only shown, such a TEMP has a '?' for each character the code page
  // lacks: what is wrong is the character, not the name.
  if (state != TempState::kNotInCodePage && state != TempState::kCannotBeMade) {
    if (temp.size() > kMaxTempLength) {
      return Cp437("TEMP ist zu lang: ") + std::to_string(temp.size()) +
             Cp437(" Zeichen, höchstens ") + std::to_string(kMaxTempLength);
    }
    if (!IsValidFileName(temp + kBatchName)) {
      return Cp437(
                 "TEMP enthält Zeichen, die in Dateinamen nicht erlaubt "
                 "sind: ") +
             shown;
    }
  }
  return StateFault(state, shown);
}

// What a start would meet in place of the file |name| in TEMP, and what to
// do about it; nothing when a start can write it.
Text FileFault(const Text& name) {
  Text what;
  // Only another's file or a holder's cannot be put right in TEMP itself.
  Text advice = Cp437(kDeleteOrSetOwnTemp);
  switch (StateOfTempFile(name)) {
    case TempFileState::kUsable:
      return {};
    case TempFileState::kOthers:
      what = Cp437(" gehört einem anderen Benutzer");
      advice = kSetOwnTemp;
      break;
    case TempFileState::kNoAccess:
      what = Cp437(" ist nicht beschreibbar (Zugriff verweigert)");
      advice = kSetOwnTemp;
      break;
    case TempFileState::kReadOnly:
      what = Cp437(" ist schreibgeschützt");
      break;
    case TempFileState::kFolder:
      what = Cp437(" ist ein Ordner");
      break;
    case TempFileState::kLink:
      what = Cp437(" ist ein symbolischer Link");
      break;
    case TempFileState::kSpecial:
      what = Cp437(" ist keine gewöhnliche Datei");
      break;
    case TempFileState::kSecondName:
      what = Cp437(" hat einen zweiten Namen (harter Link)");
      break;
    case TempFileState::kHeld:
      what = Cp437(
          " ist von einem anderen Programm ohne Schreibfreigabe "
          "geöffnet");
      advice = Cp437(
          "; das Programm beenden oder TEMP auf einen eigenen Ordner setzen");
      break;
  }
  return Cp437("TEMP: ") + Shown(name) + what + advice;
}

}  // namespace

TempCheck CheckTemp(const Text& temp) {
  const TempState state = StateOfTempFolder();
  const Text fault = TempFault(temp, state);
  if (!fault.empty()) return {{fault}, false};
  Text line = Cp437("TEMP: ") + Shown(temp.empty() ? Text("\\") : temp);
  if (state == TempState::kToBeMade) {
    line += Cp437(" (wird beim ersten Start angelegt)");
    return {{line}, true};
  }
  if (state == TempState::kOpenToOthers) {
    line += Cp437(
        " (für andere beschreibbar: der nächste Start setzt die "
        "Rechte auf 0700)");
  }
  TempCheck check{{line}, true};
  for (const char* name : kTempFiles) {
    const Text file_fault = FileFault(temp + name);
    if (file_fault.empty()) continue;
    check.lines.push_back(file_fault);
    check.fine = false;
  }
  return check;
}
