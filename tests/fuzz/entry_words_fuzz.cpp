// The check of the list and the start read an entry with the same reader
// of each command language: for any entry and any directory name, the
// words the check sees (the entry with %PWD%, told what a start puts
// there) are the words of the line the start writes (the directory put in
// and quoted for the shell, or escaped for cmd), read again as the
// processor reads it: the same words, with the same roles and the same
// text for the program.
//
// Input: one byte choosing the language (even: the shell, odd: cmd), then
// the directory name, a zero byte, the entry, a zero byte and TEMP.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_line.h"
#include "core/cmd_escaping.h"
#include "core/command_line.h"
#include "core/command_scan.h"
#include "core/dos_path.h"
#include "core/shell_reader.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/replace.h"

namespace {

// Whether |directory| stands in |line| exactly where the placeholders of
// |entry| stood: an entry that writes the directory's own text elsewhere
// makes the occurrences ambiguous.
bool OnlyWhereThePlaceholdersWere(std::string_view entry,
                                  std::string_view directory,
                                  std::string_view line) {
  std::vector<std::size_t> expected;
  std::size_t shift = 0;
  for (std::size_t at = entry.find(kPlaceholder); at != std::string_view::npos;
       at = entry.find(kPlaceholder, at + 5)) {
    expected.push_back(at + shift);
    shift += directory.size() - 5;
  }
  std::vector<std::size_t> found;
  for (std::size_t at = line.find(directory); at != std::string_view::npos;
       at = line.find(directory, at + directory.size())) {
    found.push_back(at);
  }
  return found == expected;
}

// A word's text for the program, the inserted text as text like any other.
std::vector<WordPart> Flat(const std::vector<WordPart>& parts) {
  std::vector<WordPart> flat;
  for (WordPart part : parts) {
    if (part.kind == WordPart::Kind::kUnit) part.kind = WordPart::Kind::kText;
    AppendWordPart(flat, part);
  }
  return flat;
}

void CheckSameWords(const ScannedLine& check, const ScannedLine& start) {
  Check(check.words.size() == start.words.size());
  for (std::size_t i = 0; i < check.words.size(); ++i) {
    const ScannedWord& a = check.words[i];
    const ScannedWord& b = start.words[i];
    Check(a.role == b.role && a.redirection == b.redirection);
    Check(a.literal == b.literal && a.command == b.command);
    Check(a.folder == b.folder && a.folder_change == b.folder_change);
    const std::vector<WordPart> flat_a = Flat(a.parts);
    const std::vector<WordPart> flat_b = Flat(b.parts);
    Check(flat_a.size() == flat_b.size());
    for (std::size_t p = 0; p < flat_a.size(); ++p) {
      Check(flat_a[p].kind == flat_b[p].kind);
      Check(flat_a[p].text == flat_b[p].text);
      Check(flat_a[p].quoted == flat_b[p].quoted);
    }
  }
  Check(check.background == start.background);
  Check(check.syntax_error == start.syntax_error);
}

void Shell(std::string_view name, std::string_view entry,
           std::string_view temp) {
  // The processor splits the batch file at a line feed of the entry's own;
  // and it maps a Z: path of the entry, which /bin/sh then takes as it
  // stands, while the check reading the start's line would map it again.
  if (entry.find('\n') != std::string_view::npos) return;
  for (std::size_t at = 0; at < entry.size(); ++at) {
    if (StartsDrivePath(entry, at)) return;
  }
  const std::string host = "/r/" + std::string(name);
  const std::string directory = "Z:" + Replace(host, "/", "\\");
  const std::string expanded = Replace(entry, kPlaceholder, directory);
  if (!OnlyWhereThePlaceholdersWere(entry, directory, expanded)) return;
  const std::string line = '@' + expanded + RedirectionsOf(temp);
  const BatchLine written =
      ParseBatchLine(line, {directory, std::string(temp)}, host);
  // The start refuses a line only where the reader does not follow the
  // shell at a placeholder: the check reads the same there.
  if (written.error == kRefusedSyntax) {
    bool unfollowed = false;
    for (const ShellPiece& piece : ReadShellLine(entry, kPlaceholder).pieces) {
      unfollowed = unfollowed || (piece.kind == ShellPieceKind::kUnit &&
                                  piece.place == ShellPlace::kUnfollowed);
    }
    Check(unfollowed);
    return;
  }
  CheckSameWords(ScanShellLine(entry, host),
                 ScanShellCommand(written.shell_command, {}, {}));
}

void Cmd(std::string_view name, std::string_view entry, std::string_view temp) {
  // Windows names no file with a control byte or one of "*:<>?|.
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\"*:<>?|").find(c) != std::string_view::npos) {
      return;
    }
  }
  const std::string directory = "C:\\" + std::string(name);
  const std::string expanded = Replace(entry, kPlaceholder, directory);
  if (!OnlyWhereThePlaceholdersWere(entry, directory, expanded)) return;
  const InsertedTexts inserted{directory, std::string(temp)};
  const std::string line = '@' + expanded + RedirectionsOf(temp);
  const std::string written = BatchLineForCmd(line, inserted);
  // The line without the redirections, in whichever form they were added.
  std::string body;
  // '@' appended, not "@" +: GCC 12 warns falsely of overlapping copies in
  // a short literal + std::string at -O3 (GCC bug 105329).
  std::string empty_line = "@";
  empty_line += RedirectionsOf(temp);
  const std::string quoted_tail =
      EscapeInsertedTextsForCmd(empty_line, {"", std::string(temp)}).substr(1);
  for (const std::string& tail : {RedirectionsOf(temp), quoted_tail,
                                  RedirectionsOf(Replace(temp, "%", "%%"))}) {
    if (written.ends_with(tail)) {
      body = written.substr(0, written.size() - tail.size());
      break;
    }
  }
  Check(!body.empty());
  const ScannedLine check = ScanCmdLine(entry, directory, temp);
  // Read again with no text as the inserted one, on the same drive.
  CheckSameWords(check, ScanCmdLine(body, directory, {}, {}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  const std::size_t first = input.find('\0');
  if (first == std::string_view::npos) return 0;
  const std::size_t second = input.find('\0', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, first);
  const std::string_view entry = input.substr(first + 1, second - first - 1);
  const std::string_view temp = input.substr(second + 1);
  // A TEMP with a control byte never reaches a start; nor an entry over a
  // few thousand bytes here, to keep the runs short.
  for (const char c : temp) {
    if (static_cast<unsigned char>(c) < 0x20) return 0;
  }
  if (entry.size() > 4096) return 0;
  if ((data[0] & 1) == 0) {
    Shell(name, entry, temp);
  } else {
    Cmd(name, entry, temp);
  }
  return 0;
}
