// The words of an entry as /bin/sh splits them (see command_scan.h), from
// the pieces of the shell's one reader (shell_reader.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_scan.h"
#include "core/cp437.h"
#include "core/shell_reader.h"
#include "core/shell_tokens.h"

namespace {

// clang-format off
constexpr std::array<std::string_view, 17> kKeywords = {
    "!", "{", "}", "case", "do", "done", "elif", "else", "esac", "fi", "for",
    "function", "if", "in", "then", "until", "while"};
// clang-format on

// clang-format off
constexpr std::array<std::string_view, 64> kBuiltins = {
    ".", ":", "[", "[[", "]]", "alias", "bg", "bind", "break", "builtin",
    "caller", "cd", "command", "compgen", "complete", "continue", "declare",
    "dirs", "disown", "echo", "enable", "eval", "exec", "exit", "export",
    "false", "fc", "fg", "getopts", "hash", "help", "history", "jobs", "kill",
    "let", "local", "logout", "mapfile", "popd", "printf", "pushd", "pwd",
    "read", "readarray", "readonly", "return", "select", "set", "shift",
    "shopt", "source", "suspend", "test", "time", "times", "trap", "true",
    "type", "typeset", "ulimit", "umask", "unalias", "unset", "wait"};
// clang-format on

// Words whose next word that is no option (nor, for env, an assignment) is
// the program they start.
bool StartsAnother(std::string_view name) {
  return name == "exec" || name == "command" || name == "env" ||
         name == "nohup" || name == "time";
}

// The options of those words that take the next word as their value.
bool TakesValue(std::string_view starter, std::string_view option) {
  if (starter == "env")
    return option == "-u" || option == "-C" || option == "-S";
  if (starter == "exec") return option == "-a";
  if (starter == "time") return option == "-f" || option == "-o";
  return false;
}

// Keywords behind which a command follows.
bool LeadsToCommand(std::string_view name) {
  return name == "!" || name == "{" || name == "do" || name == "elif" ||
         name == "else" || name == "if" || name == "then" || name == "until" ||
         name == "while";
}

Redirection RedirectionOf(std::string_view op) {
  if (op.find("<<") != std::string_view::npos) {
    return Redirection::kHereDocument;
  }
  if (op.ends_with('&')) return Redirection::kDescriptor;
  if (op.ends_with('<')) return Redirection::kInput;
  return Redirection::kOutput;
}

// The roles of the words, the folder each command runs in, and what keeps
// /bin/sh from reading the line.
class ShellRoles {
 public:
  explicit ShellRoles(std::vector<ShellToken> tokens)
      : tokens_(std::move(tokens)) {}

  ScannedLine Run(ShellOpen open_at_end) {
    for (t_ = 0; t_ < tokens_.size(); ++t_) {
      const ShellToken& token = tokens_[t_];
      if (token.unfollowed) unfollowed_ = true;
      switch (token.kind) {
        case ShellTokenKind::kWord:
          TakeWord(token);
          break;
        case ShellTokenKind::kRedirection:
          if (redirection_ != Redirection::kNone) RedirectionWithoutTarget();
          redirection_ = RedirectionOf(token.text);
          redirection_text_ = token.text;
          empty_ = false;
          break;
        default:
          TakeSeparator(token);
          break;
      }
    }
    EndLine(open_at_end);
    return std::move(line_);
  }

 private:
  void Fail(const Text& why) {
    if (!unfollowed_ && line_.syntax_error.empty()) line_.syntax_error = why;
  }

  void RedirectionWithoutTarget() {
    Fail(Cp437("Umleitung ") + Quoted(redirection_text_) + " ohne Ziel");
    redirection_ = Redirection::kNone;
  }

  void TakeWord(const ShellToken& token) {
    ScannedWord word{token.text, WordRole::kArgument, token.literal,
                     token.parts};
    word.drive_path = token.drive_path;
    word.folder = folder_;
    if (redirection_ != Redirection::kNone) {
      word.role = WordRole::kRedirectionTarget;
      word.redirection = redirection_;
      redirection_ = Redirection::kNone;
    } else if (!skip_until_.empty()) {
      word.literal = false;
      word.parts.clear();
      if (!token.quoted && token.text == skip_until_) {
        expect_command_ = skip_until_ == "do";
        keyword_leads_ = expect_command_;
        if (expect_command_) closers_.push_back("done");
        skip_until_ = {};
      }
    } else if (t_ + 2 < tokens_.size() &&
               tokens_[t_ + 1].kind == ShellTokenKind::kOpenGroup &&
               tokens_[t_ + 2].text == ")") {
      // name() { ...; }: a function of the line, no program.
      functions_.push_back(token.text);
      function_head_ = true;
    } else if (expect_command_) {
      TakeInCommandPlace(token, word);
    } else if (cd_pending_) {
      TakeFolderOfCd(word);
    }
    if (word.role != WordRole::kRedirectionTarget && !closing_keyword_) {
      has_words_ = true;
    }
    empty_ = keyword_leads_;
    keyword_leads_ = false;
    closing_keyword_ = false;
    line_.words.push_back(std::move(word));
  }

  // A word where the shell expects a command.
  void TakeInCommandPlace(const ShellToken& token, ScannedWord& word) {
    const Text& name = token.text;
    if (option_value_) {
      option_value_ = false;  // env -u NAME, exec -a NAME
    } else if (token.assignment) {
      word.assignment = true;  // NAME=value before the command, or behind env
    } else if (!token.quoted &&
               (name == "for" || name == "case" || name == "select")) {
      skip_until_ = name == "case" ? "esac" : "do";
    } else if (!token.quoted && (StartsAnother(name) || IsShellCommand(name))) {
      Keyword(name);
      starter_ = StartsAnother(name) ? name : Text();
      expect_command_ = !starter_.empty() || LeadsToCommand(name);
      keyword_leads_ = LeadsToCommand(name);
      closing_keyword_ = name == "fi" || name == "done" || name == "}";
      if (!expect_command_) NameTheCommand();
      cd_pending_ = name == "cd" || name == "pushd";
      if (cd_pending_) cd_folder_ = kUnknownFolder;
    } else if (!starter_.empty() && name.starts_with('-')) {
      // An option of exec, command, env or time.
      option_value_ = TakesValue(starter_, name);
      if (starter_ == "env" && (name == "-C" || name == "-S")) {
        unknown_folder_ = true;  // the program runs elsewhere, or is in a text
      }
    } else {
      expect_command_ = false;
      starter_ = {};
      NameTheCommand();
      const bool defined_here = std::find(functions_.begin(), functions_.end(),
                                          name) != functions_.end();
      if (!defined_here) word.role = WordRole::kCommand;
    }
  }

  void NameTheCommand() {
    if (name_ < 0) name_ = static_cast<int>(line_.words.size());
  }

  // The word behind cd: an option, or the folder it goes to.
  void TakeFolderOfCd(ScannedWord& word) {
    if (word.text.starts_with('-') && word.text != "-") return;  // -P, -L
    cd_pending_ = false;
    if (word.text == "-") return;  // the folder before, unknown here
    word.folder_change = true;
    cd_folder_ = static_cast<int>(line_.words.size());
  }

  // What the keywords open and close, for the syntax.
  void Keyword(std::string_view name) {
    const auto closes = [&](std::string_view closer, std::string_view opener) {
      if (closers_.empty() || closers_.back() != closer) {
        Fail(Quoted(name) + " ohne " + Quoted(opener));
      }
    };
    if (name == "if" || name == "while" || name == "until" || name == "{") {
      closers_.push_back(name == "if" ? "fi" : name == "{" ? "}" : "done");
    } else if (name == "then" || name == "elif" || name == "else") {
      closes("fi", "if");
    } else if (name == "do") {
      closes("done", "while");
    } else if (name == "fi" || name == "done" || name == "}") {
      closes(name, name == "fi" ? "if" : name == "}" ? "{" : "do");
      if (!closers_.empty() && closers_.back() == name) closers_.pop_back();
    } else if (name == "esac") {
      Fail(Quoted(name) + " ohne " + Quoted("case"));
    }
  }

  void TakeSeparator(const ShellToken& token) {
    if (redirection_ != Redirection::kNone) RedirectionWithoutTarget();
    const Text& op = token.text;
    if (skip_until_.empty()) CheckSeparator(op);
    // "&>" is no redirection of /bin/sh: '&' ends the command.
    const bool redirection_behind =
        t_ + 1 < tokens_.size() &&
        tokens_[t_ + 1].kind == ShellTokenKind::kRedirection &&
        tokens_[t_ + 1].begin == token.end &&
        tokens_[t_ + 1].text.starts_with('>');
    EndCommand(op, op == "&" && redirection_behind);
    expect_command_ = true;
    starter_ = {};
    option_value_ = false;
    empty_ = op != ")";
    last_separator_ = op;
  }

  void CheckSeparator(const Text& op) {
    if (op == "(") {
      if (function_head_) {
        function_head_ = false;
        function_parentheses_ = true;
      } else {
        if (!empty_) Fail(Quoted("(") + " mitten im Befehl");
        closers_.push_back(")");
      }
    } else if (op == ")") {
      if (function_parentheses_) {
        function_parentheses_ = false;
      } else if (closers_.empty() || closers_.back() != ")") {
        Fail(Quoted(")") + " ohne " + Quoted("("));
      } else {
        if (empty_) Fail(Quoted(")") + Cp437(" ohne Befehl davor"));
        closers_.pop_back();
      }
    } else if (empty_) {
      Fail(Quoted(op) + Cp437(" ohne Befehl davor"));
    } else if (op == ";;") {
      Fail(Quoted(op) + Cp437(" außerhalb von ") + Quoted("case"));
    }
  }

  // The end of a simple command, at |op| (empty at the end of the line).
  void EndCommand(std::string_view op, bool ampersand_redirection = false) {
    std::vector<ScannedWord>& words = line_.words;
    for (std::size_t i = command_begin_; i < words.size(); ++i) {
      words[i].command = name_ >= 0 ? name_ : static_cast<int>(i);
      if (unknown_folder_) words[i].folder = kUnknownFolder;
    }
    if (has_words_) {
      line_.background = op == "&";
      line_.background_by_redirection = ampersand_redirection;
    }
    MoveFolder(op);
    command_begin_ = words.size();
    name_ = -1;
    has_words_ = false;
    unknown_folder_ = false;
  }

  // Where the next commands run: after a cd, unless it ran in a pipeline
  // or in the background; again where they ran before a group.
  void MoveFolder(std::string_view op) {
    const bool in_sequence = op == ";" || op == "&&" || op.empty();
    if (cd_pending_ || cd_folder_ != kNoCd) {
      if (in_sequence) folder_ = cd_folder_;
      if (op == "||") later_folder_ = cd_folder_;
      cd_pending_ = false;
      cd_folder_ = kNoCd;
    } else if (later_folder_ != kNoCd && in_sequence) {
      folder_ = later_folder_;
      later_folder_ = kNoCd;
    }
    if (op == "(") {
      folders_.push_back(folder_);
    } else if (op == ")" && !folders_.empty()) {
      folder_ = folders_.back();
      folders_.pop_back();
    }
  }

  void EndLine(ShellOpen open_at_end) {
    if (redirection_ != Redirection::kNone) RedirectionWithoutTarget();
    if (!skip_until_.empty()) Fail(Quoted(skip_until_) + " fehlt");
    if (empty_ && (last_separator_ == "&&" || last_separator_ == "||" ||
                   last_separator_ == "|")) {
      Fail(Quoted(last_separator_) + Cp437(" ohne Befehl danach"));
    }
    if (!closers_.empty()) Fail(Quoted(closers_.back()) + " fehlt");
    EndCommand({});
    // What is left open is the first thing the shell meets.
    const char* open = nullptr;
    switch (open_at_end) {
      case ShellOpen::kNothing:
        break;
      case ShellOpen::kSingleQuote:
        open = "'";
        break;
      case ShellOpen::kDoubleQuote:
        open = "\"";
        break;
      case ShellOpen::kSubstitution:
        open = "$(";
        break;
      case ShellOpen::kUnfollowed:
        open = "`";
        break;
    }
    if (open != nullptr) {
      line_.syntax_error = Quoted(open) + " nicht geschlossen";
      if (open_at_end == ShellOpen::kUnfollowed) {
        line_.syntax_error =
            Cp437("Anführungszeichen oder Klammer nicht geschlossen");
      }
    }
  }

  static constexpr int kNoCd = -3;

  std::vector<ShellToken> tokens_;
  std::size_t t_ = 0;
  ScannedLine line_;
  std::vector<Text> functions_;            // defined in the line itself
  std::vector<std::string_view> closers_;  // what the open keywords await
  std::vector<int> folders_;  // the folder in front of each open group
  Text starter_;              // exec, env and the like in front
  Text skip_until_;           // inside for ... do, or case ... esac
  Text last_separator_;
  Text redirection_text_;
  Redirection redirection_ = Redirection::kNone;
  std::size_t command_begin_ = 0;
  int name_ = -1;  // the word that names the command being read
  int folder_ = kStartFolder;
  int cd_folder_ = kNoCd;     // where the cd being read goes
  int later_folder_ = kNoCd;  // a cd's folder behind its ||
  bool expect_command_ = true;
  bool option_value_ = false;
  bool cd_pending_ = false;  // a cd whose folder has not come yet
  bool has_words_ = false;   // the command has words beside its targets
  bool unknown_folder_ = false;
  bool empty_ = true;           // nothing of a command since the last separator
  bool keyword_leads_ = false;  // the word leads to a command: if, then
  bool closing_keyword_ = false;  // the word closes a compound: fi, done
  bool function_head_ = false;
  bool function_parentheses_ = false;
  bool unfollowed_ = false;
};

}  // namespace

bool IsShellCommand(std::string_view name) {
  const auto in = [name](const auto& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  return in(kKeywords) || in(kBuiltins);
}

ScannedLine ScanShellCommand(std::string_view command, std::string_view unit,
                             std::string_view directory) {
  const ShellReading reading = ReadShellLine(command, unit);
  return ShellRoles(ShellTokens(command, directory, reading.pieces))
      .Run(reading.open_at_end);
}

ScannedLine ScanShellLine(std::string_view line, std::string_view directory) {
  // The command processor gives each line of the batch file a shell of its
  // own: quotes, groups and folders end with it.
  ScannedLine scanned;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find('\n', start);
    ScannedLine one = ScanShellCommand(line.substr(start, end - start),
                                       kPlaceholder, directory);
    const int offset = static_cast<int>(scanned.words.size());
    for (ScannedWord& word : one.words) {
      word.command += offset;
      if (word.folder >= 0) word.folder += offset;
      scanned.words.push_back(std::move(word));
    }
    if (scanned.syntax_error.empty()) scanned.syntax_error = one.syntax_error;
    scanned.background = one.background;
    scanned.background_by_redirection = one.background_by_redirection;
    if (end == std::string_view::npos) return scanned;
    start = end + 1;
  }
}
