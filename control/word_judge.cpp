#include "control/word_judge.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/command_line.h"
#include "core/command_scan.h"
#include "core/cp437.h"
#include "core/encoding.h"
#include "platform/environment.h"
#include "platform/lookup.h"

namespace {

// What the program receives of a word, as far as the check can know it.
struct Value {
  Text text;
  std::size_t unit_at = Text::npos;  // where %PWD%'s value begins
  bool from_environment = false;     // a variable or ~ gave some of it
};

// Top-level domains, whose names look like a file's extension: a word
// such as example.com is an address.
constexpr std::array<std::string_view, 11> kDomains = {
    "com", "org", "net", "de", "at", "ch", "eu", "io", "info", "edu", "gov"};

// A name such as vortrag.pdf: something, a dot and a short ending with a
// letter; not a number such as 3.14 or a version such as 1.2.
bool HasExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == 0 || dot == std::string_view::npos) return false;
  const std::string_view ending = name.substr(dot + 1);
  const std::string_view base = name.substr(0, dot);
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto is_letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  if (ending.empty() || ending.size() > 5 ||
      !std::all_of(ending.begin(), ending.end(),
                   [&](char c) { return is_digit(c) || is_letter(c); }) ||
      std::none_of(ending.begin(), ending.end(), is_letter) ||
      std::all_of(base.begin(), base.end(), is_digit)) {
    return false;
  }
  return std::find(kDomains.begin(), kDomains.end(), AsciiLowered(ending)) ==
         kDomains.end();
}

// The judge of an entry's words: each against the file system, in the
// folder where its command runs.
class WordJudge {
 public:
  WordJudge(const ScannedLine& line, Text start_folder,
            std::vector<Text>& findings)
      : line_(line),
        start_folder_(std::move(start_folder)),
        findings_(findings),
        folders_(line.words.size()) {}

  void Run() {
    for (std::size_t i = 0; i < line_.words.size(); ++i) Judge(i);
  }

 private:
  void Say(const char* what, const Text& path) {
    findings_.push_back(Cp437(what) + ShownText(path));
  }

  // A variable set or named in the line itself may hold anything.
  bool NamedInLine(std::string_view name) const {
    const Text lowered = AsciiLowered(name);
    for (const ScannedWord& word : line_.words) {
      const Text text = AsciiLowered(word.text);
      if (text == lowered || text.starts_with(lowered + "=")) return true;
    }
    return false;
  }

  std::optional<Text> Expanded(const WordPart& part) const {
    const bool home = part.kind == WordPart::Kind::kHome;
    const Text name = home ? Text("HOME") : part.text;
    if (!home && NamedInLine(name)) return std::nullopt;
    const Text value = GetEnvironmentValue(name);
    if (value.empty() && home) return std::nullopt;
    // Outside quotes a value is split at blanks and matched to file names.
    if (!part.quoted && !home &&
        value.find_first_of(" \t\n*?[") != Text::npos) {
      return std::nullopt;
    }
    return value;
  }

  std::optional<Value> ValueOf(const ScannedWord& word) const {
    if (word.parts.empty()) return std::nullopt;
    Value value;
    for (const WordPart& part : word.parts) {
      if (part.kind == WordPart::Kind::kText) {
        value.text += part.text;
        continue;
      }
      if (part.kind == WordPart::Kind::kUnit) {
        if (value.unit_at == Text::npos) value.unit_at = value.text.size();
        value.text += part.text;
        continue;
      }
      const std::optional<Text> expanded = Expanded(part);
      if (!expanded) return std::nullopt;
      value.text += *expanded;
      value.from_environment = true;
    }
    return value;
  }

  std::optional<Text> FolderOf(const ScannedWord& word) const {
    if (word.folder == kStartFolder) return start_folder_;
    if (word.folder == kUnknownFolder) return std::nullopt;
    return folders_[static_cast<std::size_t>(word.folder)];
  }

  // %pwd% and the like.
  static bool HoldsPlaceholderInOtherCase(const ScannedWord& word) {
    if (PlaceholderInOtherCase(word.text)) return true;
    return std::any_of(word.parts.begin(), word.parts.end(),
                       [](const WordPart& part) {
                         return part.kind == WordPart::Kind::kVariable &&
                                AsciiLowered(part.text) == "pwd";
                       });
  }

  void Judge(std::size_t index) {
    const ScannedWord& word = line_.words[index];
    // Named for the whole line already.
    if (HoldsPlaceholderInOtherCase(word) || word.directory_cut) return;
    const std::optional<Value> value = ValueOf(word);
    if (!value || value->text.empty()) return;
    const std::optional<Text> folder = FolderOf(word);
    switch (word.role) {
      case WordRole::kCommand:
        JudgeProgram(value->text, folder);
        break;
      case WordRole::kStarted:
        JudgeStarted(value->text, folder);
        break;
      case WordRole::kArgument:
        if (word.folder_change) {
          JudgeFolder(index, value->text, folder);
        } else {
          JudgeArgument(word, *value, folder);
        }
        break;
      case WordRole::kRedirectionTarget:
        JudgeTarget(word.redirection, value->text, folder);
        break;
    }
  }

  void JudgeProgram(const Text& program, const std::optional<Text>& folder) {
    const bool path = NamesPath(program);
    if (!path && IsProcessorCommand(program)) return;
    if (path && !folder) return;
    const ProgramLookup found =
        LookUpProgram(program, folder.value_or(start_folder_));
    switch (found.outcome) {
      case ProgramLookup::Outcome::kFound:
        return;
      case ProgramLookup::Outcome::kMissing:
        return Say("Programm nicht gefunden: ", path ? found.path : program);
      case ProgramLookup::Outcome::kNotRunnable:
        return Say("Programm ohne Ausführungsrecht: ", found.path);
      case ProgramLookup::Outcome::kFolder:
        return Say("Programm ist ein Ordner: ", found.path);
    }
  }

  // cmd's start: a program on PATH, or a document to open.
  void JudgeStarted(const Text& started, const std::optional<Text>& folder) {
    if (!folder) return;
    const Text path = PathInFolder(*folder, started);
    if (KindOfPath(path) != PathKind::kMissing) return;
    if (!NamesPath(started) && LookUpProgram(started, *folder).outcome ==
                                   ProgramLookup::Outcome::kFound) {
      return;
    }
    Say("Datei oder Programm nicht gefunden: ",
        NamesPath(started) ? path : started);
  }

  // The folder a cd goes to, where the next commands run.
  void JudgeFolder(std::size_t index, const Text& name,
                   const std::optional<Text>& folder) {
    if (!folder) return;
    const Text path = PathInFolder(*folder, name);
    switch (KindOfPath(path)) {
      case PathKind::kFolder:
        folders_[index] = path;
        return;
      case PathKind::kFile:
        return Say("kein Ordner: ", path);
      case PathKind::kMissing:
        return Say("Ordner nicht gefunden: ", path);
    }
  }

  void JudgeArgument(const ScannedWord& word, const Value& value,
                     const std::optional<Text>& folder) {
    Text path;
    if (value.unit_at != Text::npos) {
      path = value.text.substr(value.unit_at);  // --file=%PWD%\x from %PWD% on
    } else if (word.drive_path) {
      path = value.text;
    } else if (NamesFileByForm(word, value.text) && folder) {
      path = PathInFolder(*folder, value.text);
    } else {
      return;
    }
    if (KindOfPath(path) == PathKind::kMissing) {
      Say("Datei oder Ordner nicht gefunden: ", path);
    }
  }

  // A path separator, a ~ or a variable in front, a name with an ending;
  // no option, address, assignment or bare word, nor what echo prints.
  bool NamesFileByForm(const ScannedWord& word, const Text& text) const {
    const Text& command =
        line_.words[static_cast<std::size_t>(word.command)].text;
    if (command == "echo" || command == "printf") return false;
    if (IsOptionWord(text) || text.find("://") != Text::npos ||
        text.find('=') != Text::npos) {
      return false;
    }
    return NamesPath(text) || HasExtension(text);
  }

  // The folder an output goes into must be there; an input must be there.
  void JudgeTarget(Redirection redirection, const Text& name,
                   const std::optional<Text>& folder) {
    if (!folder) return;
    const Text path = PathInFolder(*folder, name);
    if (redirection == Redirection::kInput &&
        KindOfPath(path) == PathKind::kMissing) {
      return Say("Datei oder Ordner nicht gefunden: ", path);
    }
    if (redirection != Redirection::kOutput) return;
    const Text parent = ParentFolder(path);
    if (!parent.empty() && KindOfPath(parent) != PathKind::kFolder) {
      Say("Ordner für die Umleitung nicht gefunden: ", parent);
    }
  }

  const ScannedLine& line_;
  Text start_folder_;
  std::vector<Text>& findings_;
  std::vector<std::optional<Text>> folders_;  // where each cd goes
};

}  // namespace

void JudgeWords(const ScannedLine& line, Text start_folder,
                std::vector<Text>& findings) {
  WordJudge(line, std::move(start_folder), findings).Run();
}
