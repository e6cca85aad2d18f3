// The pieces of the shell's one reader grouped into words and operators,
// each word with what the program it names would receive.
#include "core/shell_tokens.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "core/command_scan.h"
#include "core/shell_characters.h"
#include "core/shell_reader.h"

namespace {

// NAME=... with nothing quoted in front of the '='.
bool IsAssignment(std::string_view unquoted_start) {
  // The name must be non-empty and made of name characters up to the first '=': "A1=x=y" passes
  // with the name "A1", while "=x", "1A=x" and "a-b=x" do not.
  const std::size_t equals = unquoted_start.find('=');
  if (equals == 0 || equals == std::string_view::npos) return false;
  for (std::size_t i = 0; i < equals; ++i) {
    if (!IsShellNameCharacter(unquoted_start[i], i == 0)) return false;
  }
  return true;
}

// The pieces of the reader grouped into words and operators.
class Tokenizer {
 public:
  Tokenizer(std::string_view line, std::string_view directory)
      : line_(line), directory_(directory) {}

  // Moves the finished tokens out, so a Tokenizer serves for one run. The offsets in the pieces
  // must refer to the same line the constructor was given.
  std::vector<ShellToken> Run(const std::vector<ShellPiece>& pieces) {
    for (const ShellPiece& piece : pieces) {
      if (piece.place == ShellPlace::kComment) break;
      const std::string_view bytes =
          line_.substr(piece.begin, piece.end - piece.begin);
      // Nested pieces never separate, so the blank in "echo $(ls -l)" stays in the second word.
      // Unfollowed blanks and operators still split words; other unfollowed pieces only make their
      // word unknown.
      if (piece.nested || piece.place == ShellPlace::kUnfollowed) {
        if (!Separates(piece)) {
          TakeUnknown(piece);
          continue;
        }
      }
      if (piece.kind == ShellPieceKind::kComment) break;
      if (Separates(piece)) {
        // The pending word goes out before the operator that ends it, which keeps the tokens in
        // the order of the line. A blank ends the word and leaves no token.
        EndWord();
        if (piece.kind != ShellPieceKind::kBlank) AddOperator(piece, bytes);
      } else {
        TakeIntoWord(piece, bytes);
      }
    }
    EndWord();
    return std::move(tokens_);
  }

 private:
  static bool Separates(const ShellPiece& piece) {
    if (piece.nested) return false;
    return piece.kind == ShellPieceKind::kBlank ||
           piece.kind == ShellPieceKind::kOperator ||
           piece.kind == ShellPieceKind::kRedirection;
  }

  void AddOperator(const ShellPiece& piece, std::string_view bytes) {
    ShellToken token;
    // An opening parenthesis has a kind of its own because the scan recognises a function head by
    // a word, this kind and then ")".
    token.kind = piece.kind == ShellPieceKind::kRedirection
                     ? ShellTokenKind::kRedirection
                 : bytes == "(" ? ShellTokenKind::kOpenGroup
                                : ShellTokenKind::kSeparator;
    token.text = Text(bytes);
    token.unfollowed = piece.place == ShellPlace::kUnfollowed;
    // The scan compares these offsets to tell whether a '>' directly touches the '&' before it.
    token.begin = piece.begin;
    token.end = piece.end;
    tokens_.push_back(std::move(token));
  }

  // Starts a word at its first piece and stretches its end with each later one. The fresh
  // ShellToken matters because EndWord has moved the previous one away.
  ShellToken& Word(const ShellPiece& piece) {
    if (!in_word_) {
      word_ = ShellToken();
      word_.begin = piece.begin;
      in_word_ = true;
    }
    word_.end = piece.end;
    return word_;
  }

  // A piece inside $(...) or behind what the reader does not follow.
  void TakeUnknown(const ShellPiece& piece) {
    ShellToken& word = Word(piece);
    word.literal = false;
    // One unknown piece spoils the whole word: EndWord then drops its parts, including those
    // gathered before this piece.
    word.resolvable = false;
    word.unfollowed = word.unfollowed || piece.place == ShellPlace::kUnfollowed;
  }

  void Append(WordPart::Kind kind, std::string_view text, bool quoted) {
    AppendWordPart(word_.parts, {kind, Text(text), quoted});
  }

  void TakeIntoWord(const ShellPiece& piece, std::string_view bytes) {
    // Must be read before Word(), which sets in_word_ and would make every piece look like a later
    // one.
    const bool at_start = !in_word_;
    ShellToken& word = Word(piece);
    const bool outside = piece.place == ShellPlace::kOutside;
    switch (piece.kind) {
      case ShellPieceKind::kText:
        TakeText(bytes, outside, at_start);
        break;
      case ShellPieceKind::kQuote:
        // A quote adds no text but has already started the word, so a bare pair of quotes still
        // yields an empty word. The flag also keeps a quoted "if" from being read as a keyword.
        word.quoted = true;
        break;
      case ShellPieceKind::kEscape:
        word.quoted = true;
        TakeEscape(bytes, outside);
        break;
      case ShellPieceKind::kUnit:
        // The text keeps the placeholder as written, while the parts receive the directory that
        // replaces it, marked as quoted.
        word.text += bytes;
        Append(WordPart::Kind::kUnit, directory_, true);
        break;
      case ShellPieceKind::kPathSeparator:
        word.text += bytes;
        Append(WordPart::Kind::kText, "/", !outside);
        break;
      case ShellPieceKind::kDrive:
        word.text += bytes;
        // A drive counts only in front of everything else: once a part has been appended, it no
        // longer makes the word a drive path.
        word.drive_path = word.parts.empty();
        break;
      case ShellPieceKind::kDollar:
        word.text += '$';
        Append(WordPart::Kind::kText, "$", true);  // the start escapes it
        break;
      case ShellPieceKind::kParameter:
        TakeParameter(bytes, piece.place == ShellPlace::kDouble);
        break;
      default:
        TakeUnknown(piece);
        break;
    }
  }

  void TakeText(std::string_view bytes, bool outside, bool at_start) {
    ShellToken& word = word_;
    // Only the first piece is judged, so in a"b"=c the quote cuts the name short before the '='
    // and the word is no assignment.
    if (at_start && outside) word.assignment = IsAssignment(bytes);
    std::string_view rest = bytes;
    if (outside && at_start && rest.starts_with('~')) {
      word.literal = false;
      // ~ alone or in front of '/' is HOME; ~name is another's.
      if (rest.size() == 1 || rest[1] == '/') {
        // "~/bin" becomes a home part followed by the text "/bin", as the '~' is removed from the
        // rest below.
        Append(WordPart::Kind::kHome, {}, false);
      } else {
        word.resolvable = false;
      }
      word.text += '~';
      rest.remove_prefix(1);
    }
    // Outside quotes the shell may replace such a pattern with the names of matching files, so the
    // program's arguments cannot be told from the line.
    if (outside && rest.find_first_of("*?[") != std::string_view::npos) {
      word.literal = false;
      word.resolvable = false;
    }
    word.text += rest;
    if (!rest.empty()) Append(WordPart::Kind::kText, rest, !outside);
  }

  void TakeEscape(std::string_view bytes, bool outside) {
    // A backslash before a line break joins the lines and leaves no character behind; a lone
    // backslash adds nothing here either.
    if (bytes.size() < 2 || bytes[1] == '\n') return;
    // In double quotes a backslash escapes only $ ` " and itself.
    const bool escapes = outside || std::string_view("$`\"\\").find(bytes[1]) !=
                                        std::string_view::npos;
    // In double quotes \$ gives "$", but \n keeps both of its characters; outside them \n gives
    // just "n".
    const std::string_view value = escapes ? bytes.substr(1) : bytes;
    word_.text += value;
    Append(WordPart::Kind::kText, value, true);
  }

  void TakeParameter(std::string_view bytes, bool quoted) {
    word_.literal = false;
    std::string_view name = bytes.substr(1);
    // For "${HOME}" the bytes behind the '$' are "{HOME}", and dropping the first and last of
    // these six leaves "HOME".
    if (name.starts_with('{')) name = name.substr(1, name.size() - 2);
    // Variables the shell sets itself, whatever the environment holds.
    // clang-format off
    constexpr std::array<std::string_view, 14> kOwn = {
        "IFS",   "LINENO", "OLDPWD", "OPTARG",  "OPTIND", "PPID", "PS1",
        "PS2",   "PS4",    "PWD",    "RANDOM", "SECONDS", "SHLVL", "UID"};
    // clang-format on
    const bool own = std::find(kOwn.begin(), kOwn.end(), name) != kOwn.end();
    // Only a name that starts like a variable and that the shell does not set itself can be looked
    // up in the environment.
    if (!own && !name.empty() && IsShellNameCharacter(name.front(), true)) {
      Append(WordPart::Kind::kVariable, name, quoted);
    } else {
      word_.resolvable = false;  // $1, $?, $$: the shell's own
    }
  }

  void EndWord() {
    // Makes a call without an open word harmless, as after two blanks in a row or at the end of
    // the line.
    if (!in_word_) return;
    in_word_ = false;
    if (!word_.resolvable) word_.parts.clear();
    tokens_.push_back(std::move(word_));
  }

  std::string_view line_;
  std::string_view directory_;
  std::vector<ShellToken> tokens_;
  ShellToken word_;
  bool in_word_ = false;
};

}  // namespace

std::vector<ShellToken> ShellTokens(std::string_view line,
                                    std::string_view directory,
                                    const std::vector<ShellPiece>& pieces) {
  return Tokenizer(line, directory).Run(pieces);
}
