// The words of an entry as /bin/sh splits them (see command_scan.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_scan.h"
#include "core/dos_path.h"

namespace {

enum class TokenKind { kWord, kSeparator, kRedirection, kOpenGroup };

struct Token {
  TokenKind kind = TokenKind::kWord;
  Text text;
  bool literal = true;
  bool quoted = false;      // some part of the word was quoted or escaped
  bool assignment = false;  // NAME=... with the '=' unquoted
};

constexpr std::string_view kPlaceholder = "%PWD%";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsOperator(char c) {
  return c == ';' || c == '&' || c == '|' || c == '(' || c == ')' ||
         c == '<' || c == '>' || c == '\n';
}

bool IsNameCharacter(char c, bool first) {
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (!first && c >= '0' && c <= '9');
}

// The end of the construct that begins with '$' at |at|: $(...), $((...)),
// ${...}, or a name, digit or special parameter.
std::size_t SkipDollar(std::string_view line, std::size_t at);

// The position behind the closing |close| that matches the |open| at |at|,
// passing over quotes and nested constructs; the end of |line| if none.
std::size_t SkipNested(std::string_view line, std::size_t at, char open,
                       char close) {
  int depth = 0;
  std::size_t i = at;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\') {
      i += 2;
    } else if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      i = end == std::string_view::npos ? line.size() : end + 1;
    } else if (c == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      ++i;
    } else if (c == open) {
      ++depth;
      ++i;
    } else if (c == close) {
      ++i;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return line.size();
}

std::size_t SkipDollar(std::string_view line, std::size_t at) {
  const std::size_t next = at + 1;
  if (next >= line.size()) return next;
  const char c = line[next];
  if (c == '(') return SkipNested(line, next, '(', ')');
  if (c == '{') return SkipNested(line, next, '{', '}');
  if (IsNameCharacter(c, true)) {
    std::size_t end = next;
    while (end < line.size() && IsNameCharacter(line[end], false)) ++end;
    return end;
  }
  return next + 1;  // $1, $@, $?, $$ and the like
}

std::size_t SkipBackquote(std::string_view line, std::size_t at) {
  std::size_t i = at + 1;
  while (i < line.size() && line[i] != '`') i += line[i] == '\\' ? 2 : 1;
  return std::min(i + 1, line.size());
}

std::vector<Token> Tokens(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < line.size() && line[i] != '\n') ++i;
      continue;
    }
    if (c == '\n' || c == ';' || c == '&' || c == '|') {
      std::size_t length = 1;
      if (c != '\n' && i + 1 < line.size() && line[i + 1] == c) length = 2;
      tokens.push_back({TokenKind::kSeparator, Text(line.substr(i, length))});
      i += length;
      continue;
    }
    if (c == '(' || c == ')') {
      tokens.push_back({c == '(' ? TokenKind::kOpenGroup : TokenKind::kSeparator,
                        Text(1, c)});
      ++i;
      continue;
    }
    // A redirection, with the descriptor number that may stand before it.
    std::size_t digits = i;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
      ++digits;
    }
    if (digits < line.size() && (line[digits] == '<' || line[digits] == '>')) {
      std::size_t end = digits + 1;
      while (end < line.size() &&
             (line[end] == '<' || line[end] == '>' || line[end] == '&' ||
              line[end] == '|' || line[end] == '-')) {
        ++end;
      }
      tokens.push_back({TokenKind::kRedirection, Text(line.substr(i, end - i))});
      i = end;
      continue;
    }
    Token word;
    bool at_start = true;
    bool name_so_far = true;
    // In the path word behind %PWD% or a Z: drive, a backslash separates
    // (the command processor makes it '/'), up to a quote or the word's end.
    bool path_word = StartsDrivePath(line, i);
    while (i < line.size() && !IsBlank(line[i]) && !StartsOperator(line[i])) {
      const char d = line[i];
      if (name_so_far && d == '=' && !at_start) word.assignment = true;
      if (!IsNameCharacter(d, at_start) || word.assignment) name_so_far = false;
      if (d == '\\' && path_word) {
        word.text += d;
        ++i;
      } else if (d == '\\') {
        word.quoted = true;
        if (i + 1 < line.size() && line[i + 1] != '\n') word.text += line[i + 1];
        i += 2;
      } else if (d == '\'') {
        word.quoted = true;
        path_word = false;
        const std::size_t end = line.find('\'', i + 1);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        word.text += line.substr(i + 1, stop - i - 1);
        i = std::min(stop + 1, line.size());
      } else if (d == '"') {
        word.quoted = true;
        path_word = StartsDrivePath(line, i + 1);
        ++i;
        while (i < line.size() && line[i] != '"') {
          if (line[i] == '\\' && path_word) {
            word.text += line[i++];
          } else if (line[i] == '\\' && i + 1 < line.size() &&
              std::string_view("$`\"\\\n").find(line[i + 1]) !=
                  std::string_view::npos) {
            word.text += line[i + 1];
            i += 2;
          } else if (line[i] == '$') {
            word.literal = false;
            i = SkipDollar(line, i);
          } else if (line[i] == '`') {
            word.literal = false;
            i = SkipBackquote(line, i);
          } else {
            word.text += line[i++];
            path_word = path_word || word.text.ends_with(kPlaceholder);
          }
        }
        path_word = false;
        ++i;
      } else if (d == '$') {
        word.literal = false;
        i = SkipDollar(line, i);
      } else if (d == '`') {
        word.literal = false;
        i = SkipBackquote(line, i);
      } else {
        if (d == '*' || d == '?' || d == '[' || (d == '~' && at_start)) {
          word.literal = false;
        }
        word.text += d;
        ++i;
        path_word = path_word || word.text.ends_with(kPlaceholder);
      }
      at_start = false;
    }
    tokens.push_back(std::move(word));
  }
  return tokens;
}

constexpr std::array<std::string_view, 17> kKeywords = {
    "!", "{", "}", "case", "do", "done", "elif", "else", "esac", "fi", "for",
    "function", "if", "in", "then", "until", "while"};

constexpr std::array<std::string_view, 64> kBuiltins = {
    ".", ":", "[", "[[", "]]", "alias", "bg", "bind", "break", "builtin",
    "caller", "cd", "command", "compgen", "complete", "continue", "declare",
    "dirs", "disown", "echo", "enable", "eval", "exec", "exit", "export",
    "false", "fc", "fg", "getopts", "hash", "help", "history", "jobs", "kill",
    "let", "local", "logout", "mapfile", "popd", "printf", "pushd", "pwd",
    "read", "readarray", "readonly", "return", "select", "set", "shift",
    "shopt", "source", "suspend", "test", "time", "times", "trap", "true",
    "type", "typeset", "ulimit", "umask", "unalias", "unset", "wait"};

// Words whose next word that is no option (nor, for env, an assignment) is
// the program they start.
bool StartsAnother(std::string_view name) {
  return name == "exec" || name == "command" || name == "env" ||
         name == "nohup" || name == "time";
}

// Keywords behind which a command follows.
bool LeadsToCommand(std::string_view name) {
  return name == "!" || name == "{" || name == "do" || name == "elif" ||
         name == "else" || name == "if" || name == "then" || name == "until" ||
         name == "while";
}

}  // namespace

bool IsShellCommand(std::string_view name) {
  const auto in = [name](const auto& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  return in(kKeywords) || in(kBuiltins);
}

std::vector<ScannedWord> ScanShellLine(std::string_view line) {
  const std::vector<Token> tokens = Tokens(line);
  std::vector<ScannedWord> words;
  std::vector<Text> functions;  // defined in the line itself
  bool expect_command = true;
  bool after_starter = false;  // behind exec, env and the like
  bool redirection_target = false;
  std::string_view skip_until;  // inside for ... do, or case ... esac
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    if (token.kind != TokenKind::kWord) {
      redirection_target = token.kind == TokenKind::kRedirection;
      if (token.kind != TokenKind::kRedirection) {
        expect_command = true;
        after_starter = false;
      }
      continue;
    }
    ScannedWord word{token.text, WordRole::kArgument, token.literal};
    if (redirection_target) {
      redirection_target = false;
      word.role = WordRole::kRedirectionTarget;
    } else if (!skip_until.empty()) {
      word.literal = false;
      if (!token.quoted && token.text == skip_until) {
        expect_command = skip_until == "do";
        skip_until = {};
      }
    } else if (t + 2 < tokens.size() &&
               tokens[t + 1].kind == TokenKind::kOpenGroup &&
               tokens[t + 2].text == ")") {
      // name() { ...; }: a function of the line, no program.
      functions.push_back(token.text);
    } else if (expect_command) {
      if (token.assignment) {
        // NAME=value before the command, or behind env.
      } else if (!token.quoted &&
                 (token.text == "for" || token.text == "case" ||
                  token.text == "select")) {
        skip_until = token.text == "case" ? "esac" : "do";
      } else if (!token.quoted && (StartsAnother(token.text) ||
                                   IsShellCommand(token.text))) {
        after_starter = StartsAnother(token.text);
        expect_command = after_starter || LeadsToCommand(token.text);
      } else if (after_starter && token.text.starts_with('-')) {
        // An option of exec, command, env or time.
      } else {
        expect_command = false;
        after_starter = false;
        const bool defined_here =
            std::find(functions.begin(), functions.end(), token.text) !=
            functions.end();
        if (!defined_here) word.role = WordRole::kCommand;
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}
