#include "control/list_check.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "control/list_file.h"
#include "control/options.h"
#include "control/program_state.h"
#include "control/start_entry.h"
#include "control/temp_check.h"
#include "core/command_line.h"
#include "core/command_scan.h"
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

constexpr std::string_view kPlaceholderText = kPlaceholder;

void Say(const Text& line) { WritePlainText(PlainStream::kOutput, line + "\n"); }

// |text| with each placeholder replaced as a start replaces it. The check
// of the whole entry's length comes first, so this stays within a text.
Text Expanded(std::string_view text, const ProgramState& state) {
  const Expansion expansion =
      ExpandPlaceholders(Text(text), state.DriveNumber, state.WorkingPath);
  return expansion.command + expansion.rest;
}

// A host text (a path, a file name) as the check's lines show it.
Text Shown(const Text& host_text) { return ShownText(HostForm(host_text)); }

// The file or folder a word names: from its placeholder on, or the whole
// word when it is a Z: path; empty for none.
Text NamedPath(std::string_view word, const ProgramState& state) {
  const std::size_t placeholder = word.find(kPlaceholderText);
  if (placeholder != std::string_view::npos) {
    return Expanded(word.substr(placeholder), state);
  }
  return StartsDrivePath(word) ? Text(word) : Text();
}

void CheckWord(const ScannedWord& word, const ProgramState& state,
               std::vector<Text>& faults) {
  if (!word.literal || word.text.empty()) return;
  switch (word.role) {
    case WordRole::kCommand: {
      const Text program = Expanded(word.text, state);
      if (!NamesPath(program) && IsProcessorCommand(program)) return;
      if (!ProgramExists(program)) {
        faults.push_back(Cp437("Programm nicht gefunden: ") + Shown(program));
      }
      return;
    }
    case WordRole::kStarted: {
      const Text started = Expanded(word.text, state);
      if (!PathExists(started) &&
          (NamesPath(started) || !ProgramExists(started))) {
        faults.push_back(Cp437("Datei oder Programm nicht gefunden: ") +
                         Shown(started));
      }
      return;
    }
    case WordRole::kArgument: {
      const Text path = NamedPath(word.text, state);
      if (!path.empty() && !PathExists(path)) {
        faults.push_back(Cp437("Datei oder Ordner nicht gefunden: ") +
                         Shown(path));
      }
      return;
    }
    case WordRole::kRedirectionTarget:
      // Made by the command itself.
      return;
  }
}

std::size_t CountOf(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// What is wrong with |entry|, found as a start would meet it.
std::vector<Text> FaultsOf(const Text& entry, const ProgramState& state,
                           const Text& temp) {
  const Text command = CommandText(entry);
  const Text directory = DirectoryText(state.DriveNumber, state.WorkingPath);
  const std::size_t limit = std::min(kMaxTextLength, MaxBatchLineLength());
  const auto too_long = [&](std::size_t length) {
    return std::vector<Text>{Cp437("Zeile zu lang: ") + std::to_string(length) +
                             Cp437(" Zeichen in der Stapeldatei, höchstens ") +
                             std::to_string(limit)};
  };
  // Longer than any text, the expansion itself would end a start.
  const std::size_t placeholders = CountOf(command, kPlaceholderText);
  const std::size_t expanded =
      command.size() + placeholders * directory.size() -
      placeholders * kPlaceholderText.size();
  if (expanded > kMaxTextLength) {
    return too_long(1 + expanded + RedirectionsOf(temp).size());
  }
  const Expansion expansion =
      ExpandPlaceholders(command, state.DriveNumber, state.WorkingPath);
  const Text line = "@" + expansion.command + expansion.rest +
                    RedirectionsOf(temp);
  const std::size_t length =
      BatchLineForProcessor(line, {directory, temp}).size();
  if (line.size() > kMaxTextLength || length > limit) return too_long(length);
  std::vector<Text> faults;
  // A list saved with LF line ends is one entry up to its first CR: every
  // talk of it would start at the first full stop.
  if (const std::size_t feeds = CountOf(entry, "\n"); feeds > 0) {
    faults.push_back(std::to_string(feeds) +
                     Cp437(feeds == 1 ? " Zeilenende" : " Zeilenenden") +
                     Cp437(" nur mit LF, nicht CR LF: bis zum nächsten CR "
                           "ist alles dieser eine Eintrag"));
  }
  for (const ScannedWord& word : ScanEntryWords(command)) {
    CheckWord(word, state, faults);
  }
  return faults;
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
  ProgramState state;
  const WorkingDirectory directory = QueryWorkingDirectory();
  state.DriveNumber = directory.DriveNumber;
  state.WorkingPath = directory.WorkingPath;
  const bool lines_left = ReadPresentationListTellingRest(state);

  const Text temp = TempValue();
  int faulty = 0;
  for (int number = 1; number <= state.EntryCount; ++number) {
    const Text& entry = Entry(state, number);
    const std::vector<Text> faults = FaultsOf(entry, state, temp);
    Text line = Cp437("Eintrag ") + std::to_string(number) + ": ";
    if (!faults.empty()) {
      ++faulty;
      line += Joined(faults);
    } else if (entry.empty()) {
      line += Cp437("leer, startet nichts");
    } else {
      line += Cp437("in Ordnung");
    }
    Say(line);
  }
  if (state.EntryCount == 0) Say(Cp437("inhalt.txt hat keine Einträge"));
  if (lines_left) {
    Say(Cp437("Zeilen nach der 20. werden nicht gelesen"));
  }

  const TempCheck temp_check = CheckTemp(temp);
  for (const Text& line : temp_check.lines) Say(line);

  const bool fine = faulty == 0 && temp_check.fine;
  Say(Cp437(fine ? "Alles in Ordnung." : "Nicht in Ordnung."));
  return fine ? 0 : kCheckFoundFaults;
}
