#include "control/entry_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "control/start_entry.h"
#include "control/word_judge.h"
#include "core/command_line.h"
#include "core/command_scan.h"
#include "core/cp437.h"
#include "core/utf8.h"
#include "platform/command_text.h"
#include "platform/lookup.h"

namespace {

constexpr std::string_view kPlaceholderText = kPlaceholder;

std::size_t CountOf(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// A line longer than the batch file or the program's texts can take.
std::optional<Text> LengthFinding(const Text& command,
                                  const WorkingDirectory& place,
                                  const Text& temp) {
  const Text directory = DirectoryText(place);
  const std::size_t limit = std::min(kMaxTextLength, MaxBatchLineLength());
  const auto too_long = [&](std::size_t length) {
    return Cp437("Zeile zu lang: ") + std::to_string(length) +
           Cp437(" Zeichen in der Stapeldatei, höchstens ") +
           std::to_string(limit);
  };
  // Longer than any text, the expansion itself would end a start.
  const std::size_t placeholders = CountOf(command, kPlaceholderText);
  const std::size_t expanded = command.size() +
                               placeholders * directory.size() -
                               placeholders * kPlaceholderText.size();
  if (expanded > kMaxTextLength) {
    return too_long(1 + expanded + RedirectionsOf(temp).size());
  }
  const Expansion expansion = ExpandPlaceholders(command, place);
  const Text line =
      "@" + expansion.command + expansion.rest + RedirectionsOf(temp);
  const std::size_t length =
      BatchLineForProcessor(line, {directory, temp}).size();
  if (line.size() > kMaxTextLength || length > limit) return too_long(length);
  return std::nullopt;
}

// The characters of a UTF-8 entry that the batch file cannot carry.
std::optional<Text> CharactersNotCarried(std::string_view entry) {
  Text lost;
  for (std::string_view rest = entry; !rest.empty();) {
    const Utf8Character character = DecodeUtf8Character(rest);
    if (character.kind != Utf8Kind::kCharacter) return std::nullopt;
    if (!BatchFileCarries(character.code_point)) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X",
                    static_cast<unsigned>(character.code_point));
      if (lost.find(name) == Text::npos) {
        lost += lost.empty() ? "" : ", ";
        lost += name;
      }
    }
    rest.remove_prefix(character.length);
  }
  if (lost.empty()) return std::nullopt;
  return Cp437("cmd erhält ") + Quoted("?") + Cp437(" statt ") + lost +
         Cp437(" (nicht in der Codepage der Stapeldatei)");
}

Text Listed(const std::vector<Text>& items) {
  Text listed;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) listed += i + 1 == items.size() ? " und " : ", ";
    listed += Quoted(items[i]);
  }
  return listed;
}

std::vector<Text> Distinct(std::vector<Text> items) {
  std::vector<Text> distinct;
  for (Text& item : items) {
    if (std::find(distinct.begin(), distinct.end(), item) == distinct.end()) {
      distinct.push_back(std::move(item));
    }
  }
  return distinct;
}

// What the processor reads of the line as a whole.
void LineFindings(const ScannedLine& line, std::vector<Text>& findings) {
  if (!line.syntax_error.empty()) {
    findings.push_back(Cp437("/bin/sh kann die Zeile nicht lesen: ") +
                       line.syntax_error);
  }
  const std::vector<Text> arguments = Distinct(line.batch_arguments);
  if (!arguments.empty()) {
    findings.push_back(Cp437("cmd liest ") + Listed(arguments) +
                       Cp437(arguments.size() == 1
                                 ? " als Argument der Stapeldatei"
                                 : " als Argumente der Stapeldatei") +
                       Cp437(": für ein Prozentzeichen ") + Quoted("%%") +
                       Cp437(" schreiben"));
  }
  for (const Text& variable : Distinct(line.for_variables)) {
    findings.push_back(Quoted(variable) +
                       Cp437(" ist in einer Stapeldatei keine Variable von ") +
                       Quoted("for") + ": " + Quoted("%" + variable) +
                       Cp437(" schreiben"));
  }
  if (line.directory_cut) {
    findings.push_back(
        Quoted(kPlaceholderText) +
        Cp437(" steht ohne Anführungszeichen, und der Ordnername "
              "enthält Leerzeichen, an denen cmd ihn trennt: ") +
        Quoted("\"%PWD%\\...\"") + Cp437(" schreiben"));
  }
  const Text waits_not =
      Cp437("Folienreihenschaltwerk wartet nicht auf den Vortrag");
  if (line.background_by_start) {
    findings.push_back(Quoted("start") + Cp437(" ohne ") + Quoted("/wait") +
                       ": " + waits_not);
  } else if (line.background_by_redirection) {
    findings.push_back(Quoted("&>") +
                       Cp437(" schickt den Befehl in /bin/sh in den "
                             "Hintergrund: ") +
                       waits_not + Cp437(" (für beide Ausgaben ") +
                       Quoted(">Datei 2>&1") + Cp437(" schreiben)"));
  } else if (line.background) {
    findings.push_back(Cp437("der letzte Befehl läuft im Hintergrund (") +
                       Quoted("&") + Cp437(" am Ende): ") + waits_not);
  }
}

}  // namespace

std::vector<Text> FindingsOfEntry(const Text& entry,
                                  const WorkingDirectory& directory,
                                  const Text& temp) {
  const Text command = CommandText(entry);
  if (std::optional<Text> too_long = LengthFinding(command, directory, temp)) {
    return {*too_long};
  }
  std::vector<Text> findings;
  // A list saved with LF line ends is one entry up to its first CR: every
  // talk of it would start at the first full stop.
  if (const std::size_t feeds = CountOf(entry, "\n"); feeds > 0) {
    findings.push_back(std::to_string(feeds) +
                       Cp437(feeds == 1 ? " Zeilenende" : " Zeilenenden") +
                       Cp437(" nur mit LF statt CR LF: alles bis zum nächsten "
                             "CR gilt als ein einziger Eintrag"));
  }
  const std::optional<Text> other_case = PlaceholderInOtherCase(entry);
  if (other_case) {
    findings.push_back(Quoted(*other_case) +
                       Cp437(" bleibt beim Start stehen: ersetzt wird nur ") +
                       Quoted(kPlaceholderText) + Cp437(" in Großbuchstaben"));
  }
  if (std::optional<Text> lost = CharactersNotCarried(entry)) {
    findings.push_back(*lost);
  }
  const Text text = DirectoryText(directory);
  const Expansion expansion = ExpandPlaceholders(command, directory);
  const Text refusal = ProcessorRefusal(
      "@" + expansion.command + expansion.rest + RedirectionsOf(temp),
      {text, temp});
  if (!refusal.empty()) {
    findings.push_back(Cp437("der Start lehnt die Zeile ab (") +
                       Quoted(refusal) +
                       Cp437("): in `...`, $((...)), $'...' und ${...} mit "
                             "mehr als dem Namen setzt er den Ordnernamen "
                             "nicht ein, in $(...) schon"));
  }
  const ScannedLine line = ScanEntry(command, text, temp);
  LineFindings(line, findings);
  // A line that the processor cannot read or refuses runs nothing.
  if (!line.syntax_error.empty() || !refusal.empty()) return findings;
  JudgeWords(line, StartFolder(text), findings);
  return findings;
}
