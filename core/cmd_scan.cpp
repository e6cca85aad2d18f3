// The words of an entry as cmd splits them (see command_scan.h), from the
// pieces of cmd's one reader (cmd_reader.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/cmd_reader.h"
#include "core/command_scan.h"

namespace {

enum class TokenKind { kWord, kSeparator, kRedirection, kLineEnd };

struct Token {
  TokenKind kind = TokenKind::kWord;
  Text text;  // a word without its quotes and carets; an operator's bytes
  Text raw;   // the word's bytes as the line writes them
  std::vector<WordPart> parts;
  bool literal = true;
  bool resolvable = true;  // |parts| hold what the program receives
  bool directory_cut = false;
  // In double quotes, in part: no command of cmd's own, no switch. A caret
  // is taken away before cmd looks.
  bool quoted = false;
};

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The pieces of the reader grouped into words and operators.
class Tokenizer {
 public:
  Tokenizer(std::string_view line, std::string_view directory,
            ScannedLine& scanned)
      : line_(line), directory_(directory), scanned_(scanned) {}

  std::vector<Token> Run(const std::vector<CmdPiece>& pieces) {
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const CmdPiece& piece = pieces[p];
      const std::string_view bytes =
          line_.substr(piece.begin, piece.end - piece.begin);
      switch (piece.kind) {
        case CmdPieceKind::kBlank:
          EndWord();
          break;
        case CmdPieceKind::kOperator:
        case CmdPieceKind::kRedirection:
        case CmdPieceKind::kLineEnd:
          EndWord();
          AddOperator(piece.kind, bytes);
          if (piece.takes_digit) {
            tokens_.back().text.insert(0, 1, directory_.back());
          }
          break;
        default:
          TakeIntoWord(pieces, p, bytes);
          break;
      }
    }
    EndWord();
    return std::move(tokens_);
  }

 private:
  void AddOperator(CmdPieceKind kind, std::string_view bytes) {
    Token token;
    token.kind = kind == CmdPieceKind::kRedirection ? TokenKind::kRedirection
                 : kind == CmdPieceKind::kLineEnd   ? TokenKind::kLineEnd
                                                    : TokenKind::kSeparator;
    token.text = Text(bytes);
    tokens_.push_back(std::move(token));
  }

  void Append(WordPart::Kind kind, std::string_view text, bool quoted) {
    AppendWordPart(word_.parts, {kind, Text(text), quoted});
  }

  void Unknown() {
    word_.literal = false;
    word_.resolvable = false;
  }

  void TakeIntoWord(const std::vector<CmdPiece>& pieces, std::size_t p,
                    std::string_view bytes) {
    const CmdPiece& piece = pieces[p];
    in_word_ = true;
    word_.raw += bytes;
    switch (piece.kind) {
      case CmdPieceKind::kText:
        if (bytes.find_first_of("*?") != std::string_view::npos) Unknown();
        word_.text += bytes;
        Append(WordPart::Kind::kText, bytes, piece.quoted);
        break;
      case CmdPieceKind::kQuote:
        word_.quoted = true;
        break;
      case CmdPieceKind::kCaret:
        break;
      case CmdPieceKind::kPercent:
      case CmdPieceKind::kKeptPercent:
        word_.text += '%';
        Append(WordPart::Kind::kText, "%", piece.quoted);
        break;
      case CmdPieceKind::kArgument:
        Unknown();
        scanned_.batch_arguments.push_back(Text(bytes));
        break;
      case CmdPieceKind::kVariable:
        TakeVariable(pieces, p, bytes);
        break;
      case CmdPieceKind::kUnit:
        if (piece.variable) {
          Unknown();  // a part of a variable's name
        } else if (piece.quoted) {
          word_.text += bytes;
          Append(WordPart::Kind::kUnit, directory_, true);
        } else {
          TakeUnquotedDirectory(p + 1 < pieces.size() &&
                                pieces[p + 1].takes_digit);
        }
        break;
      default:
        break;  // a lone % that cmd drops
    }
  }

  // The directory outside quotes: cmd splits it at its blanks, as DOS did,
  // which only quotes in the entry prevent. Its last digit may be the
  // descriptor of a redirection behind it.
  void TakeUnquotedDirectory(bool without_last_digit) {
    std::string_view directory = directory_;
    if (without_last_digit) directory.remove_suffix(1);
    const bool cut = directory.find_first_of(" \t") != std::string_view::npos;
    scanned_.directory_cut = scanned_.directory_cut || cut;
    for (std::size_t at = 0;;) {
      const std::size_t blank = directory.find_first_of(" \t", at);
      const std::string_view chunk = directory.substr(at, blank - at);
      if (!chunk.empty()) {
        in_word_ = true;
        word_.directory_cut = cut;
        word_.text += chunk;
        Append(at == 0 ? WordPart::Kind::kUnit : WordPart::Kind::kText, chunk,
               false);
      }
      if (blank == std::string_view::npos) return;
      EndWord();
      at = blank + 1;
    }
  }

  // %NAME%: its value comes from the environment, unless cmd makes it
  // itself (%CD%, %DATE% and the like) or changes it (%NAME:~0,2%).
  void TakeVariable(const std::vector<CmdPiece>& pieces, std::size_t p,
                    std::string_view bytes) {
    word_.literal = false;
    const bool whole = bytes.size() >= 3 && bytes.front() == '%' &&
                       bytes.back() == '%' &&
                       (p == 0 || !pieces[p - 1].variable) &&
                       (p + 1 == pieces.size() || !pieces[p + 1].variable);
    const std::string_view name = bytes.substr(1, bytes.size() - 2);
    // clang-format off
    constexpr std::array<std::string_view, 8> kOwn = {
        "cd",         "date",          "time",         "random",
        "errorlevel", "cmdextversion", "cmdcmdline",   "highestnumanodenumber"};
    // clang-format on
    const bool own =
        std::find(kOwn.begin(), kOwn.end(), AsciiLowered(name)) != kOwn.end();
    if (!whole || own ||
        name.find_first_of(":= \t") != std::string_view::npos) {
      word_.resolvable = false;
      return;
    }
    Append(WordPart::Kind::kVariable, name, pieces[p].quoted);
  }

  void EndWord() {
    if (!in_word_) return;
    in_word_ = false;
    if (!word_.resolvable) word_.parts.clear();
    tokens_.push_back(std::move(word_));
    word_ = Token();
  }

  std::string_view line_;
  std::string_view directory_;
  ScannedLine& scanned_;
  std::vector<Token> tokens_;
  Token word_;
  bool in_word_ = false;
};

// clang-format off
constexpr std::array<std::string_view, 45> kCommands = {
    "assoc",  "break",    "call",   "cd",    "chdir",   "cls",    "color",
    "copy",   "date",     "del",    "dir",   "dpath",   "echo",   "endlocal",
    "erase",  "exit",     "for",    "ftype", "goto",    "if",     "keys",
    "md",     "mkdir",    "mklink", "move",  "path",    "pause",  "popd",
    "prompt", "pushd",    "rd",     "rem",   "ren",     "rename", "rmdir",
    "set",    "setlocal", "shift",  "start", "time",    "title",  "type",
    "ver",    "verify",   "vol"};
// clang-format on

// cmd reads "echo." and "echo:" as echo.
std::string_view CommandName(std::string_view word) {
  const std::size_t end = word.find_first_of(".:/");
  return end == 0 || end == std::string_view::npos ? word : word.substr(0, end);
}

Redirection RedirectionOf(std::string_view op) {
  if (op.find('&') != std::string_view::npos) return Redirection::kDescriptor;
  return op.find('<') != std::string_view::npos ? Redirection::kInput
                                                : Redirection::kOutput;
}

}  // namespace

bool IsCmdCommand(std::string_view name) {
  const Text lowered = AsciiLowered(CommandName(name));
  return std::find(kCommands.begin(), kCommands.end(), lowered) !=
         kCommands.end();
}

namespace {

// The roles of the words, the folder each command runs in, and whether the
// last one waits.
class CmdRoles {
 public:
  CmdRoles(std::string_view directory, ScannedLine& scanned)
      : directory_(directory), scanned_(scanned) {}

  void Run(const std::vector<Token>& tokens) {
    for (const Token& token : tokens) {
      switch (token.kind) {
        case TokenKind::kWord:
          TakeWord(token);
          break;
        case TokenKind::kRedirection:
          // 2>&1 joins two streams and names no file.
          redirection_ = RedirectionOf(token.text);
          if (redirection_ == Redirection::kDescriptor) {
            redirection_ = Redirection::kNone;
          }
          break;
        case TokenKind::kSeparator:
          EndCommand(token.text);
          if (expect_ != Expect::kNothing) expect_ = Expect::kCommand;
          break;
        case TokenKind::kLineEnd:
          EndCommand(token.text);
          expect_ = Expect::kCommand;
          break;
      }
    }
    EndCommand({});
  }

 private:
  enum class Expect { kCommand, kTitleOrSwitch, kSwitch, kArgument, kNothing };

  void TakeWord(const Token& token) {
    std::vector<ScannedWord>& words = scanned_.words;
    ScannedWord word{token.text, WordRole::kArgument, token.literal,
                     token.parts};
    word.folder = folder_;
    word.directory_cut = token.directory_cut;
    if (redirection_ != Redirection::kNone) {
      word.role = WordRole::kRedirectionTarget;
      word.redirection = redirection_;
      redirection_ = Redirection::kNone;
    } else if (expect_ == Expect::kNothing) {
      word.literal = false;
      word.parts.clear();
      if (for_pending_) CheckForVariable(token);
    } else if (expect_ == Expect::kCommand) {
      TakeCommand(token, word);
    } else if (expect_ != Expect::kArgument) {
      TakeStartWord(token, word);
    } else if (cd_ && AsciiLowered(token.text) == "/d") {
      cd_drive_ = true;
    } else if (cd_) {
      cd_words_.push_back(words.size());
    }
    if (word.role != WordRole::kRedirectionTarget) has_words_ = true;
    words.push_back(std::move(word));
  }

  void TakeCommand(const Token& token, ScannedWord& word) {
    const Text name = AsciiLowered(CommandName(token.text));
    if (token.quoted || !IsCmdCommand(name)) {
      word.role = WordRole::kCommand;
      expect_ = Expect::kArgument;
    } else if (name == "call") {
      return;  // the program behind it
    } else if (name == "if" || name == "for") {
      // Their words are conditions and lists, not one program.
      expect_ = Expect::kNothing;
      for_pending_ = name == "for";
      return;
    } else {
      expect_ = name == "start" ? Expect::kTitleOrSwitch : Expect::kArgument;
      start_ = name == "start";
      cd_ = name == "cd" || name == "chdir" || name == "pushd";
    }
    if (name_ < 0) name_ = static_cast<int>(scanned_.words.size());
  }

  // The words of start: a title in quotes first, its switches (a few take
  // the next word along), then the program or document.
  void TakeStartWord(const Token& token, ScannedWord& word) {
    const Text lowered = AsciiLowered(token.text);
    if (switch_value_) {
      switch_value_ = false;  // the folder of /d, the node of /node
    } else if (token.quoted && expect_ == Expect::kTitleOrSwitch) {
      expect_ = Expect::kSwitch;  // the window's title
    } else if (!token.quoted && token.text.starts_with('/')) {
      switch_value_ =
          lowered == "/d" || lowered == "/node" || lowered == "/affinity";
      start_waits_ = start_waits_ || lowered == "/wait";
    } else {
      word.role = WordRole::kStarted;
      expect_ = Expect::kArgument;
    }
  }

  // The variable of a for, which a batch file writes with two percent
  // signs: one is read as the start of a %NAME% or dropped.
  void CheckForVariable(const Token& token) {
    const bool directory = !token.parts.empty() &&
                           token.parts.front().kind == WordPart::Kind::kUnit;
    if (!token.raw.starts_with('%') || directory) return;
    for_pending_ = false;
    if (!token.raw.starts_with("%%") && token.raw.size() >= 2) {
      scanned_.for_variables.push_back(token.raw.substr(0, 2));
    }
  }

  // The end of a simple command, at |op| (empty at the end of the line).
  void EndCommand(std::string_view op) {
    std::vector<ScannedWord>& words = scanned_.words;
    for (std::size_t i = command_begin_; i < words.size(); ++i) {
      words[i].command = name_ >= 0 ? name_ : static_cast<int>(i);
    }
    if (has_words_) {
      scanned_.background = scanned_.background_by_start =
          start_ && !start_waits_;
    }
    if (cd_) MoveFolder(op);
    command_begin_ = words.size();
    name_ = -1;
    has_words_ = start_ = start_waits_ = cd_ = cd_drive_ = false;
    cd_words_.clear();
    switch_value_ = false;
  }

  // cd takes the rest of its command as the folder; without /d, a folder
  // of another drive does not become the current one.
  void MoveFolder(std::string_view op) {
    std::vector<ScannedWord>& words = scanned_.words;
    int target = kUnknownFolder;
    if (cd_words_.size() == 1) {
      ScannedWord& folder = words[cd_words_.front()];
      folder.folder_change = true;
      const Text& text = folder.text;
      const bool other_drive =
          text.size() >= 2 && IsLetter(text[0]) && text[1] == ':' &&
          (directory_.empty() ||
           AsciiLower(text[0]) != AsciiLower(directory_[0]));
      target = other_drive && !cd_drive_ ? folder_
                                         : static_cast<int>(cd_words_.front());
    } else {
      // A folder with blanks written without quotes: not judged.
      for (const std::size_t index : cd_words_) {
        words[index].literal = false;
        words[index].parts.clear();
      }
    }
    if (op != "|" && op != "||") folder_ = target;
  }

  std::string_view directory_;
  ScannedLine& scanned_;
  Expect expect_ = Expect::kCommand;
  Redirection redirection_ = Redirection::kNone;
  std::size_t command_begin_ = 0;
  std::vector<std::size_t> cd_words_;
  int name_ = -1;  // the word that names the command being read
  int folder_ = kStartFolder;
  bool has_words_ = false;  // the command has words beside its targets
  bool switch_value_ = false;
  bool start_ = false;
  bool start_waits_ = false;  // start /wait
  bool cd_ = false;
  bool cd_drive_ = false;  // cd /d
  bool for_pending_ = false;
};

}  // namespace

ScannedLine ScanCmdLine(std::string_view line, std::string_view directory,
                        std::string_view temp, std::string_view unit) {
  std::string_view rest = line;
  while (!rest.empty() &&
         (rest.front() == '@' || rest.front() == ' ' || rest.front() == '\t')) {
    rest.remove_prefix(1);
  }
  const std::optional<std::string_view> tail =
      temp.empty() ? std::nullopt : std::optional<std::string_view>(temp);
  const CmdReading reading = ReadCmdLine(
      rest, {unit, directory, tail, StartEscapesForCmd(directory, tail)});
  ScannedLine scanned;
  const std::vector<Token> tokens =
      Tokenizer(rest, directory, scanned).Run(reading.pieces);
  CmdRoles(directory, scanned).Run(tokens);
  return scanned;
}
