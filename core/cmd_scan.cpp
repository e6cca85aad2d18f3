// The words of an entry as cmd splits them (see command_scan.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_scan.h"

namespace {

constexpr std::string_view kPlaceholder = "%PWD%";

enum class TokenKind { kWord, kSeparator, kRedirection };

struct Token {
  TokenKind kind = TokenKind::kWord;
  Text text;
  bool literal = true;
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsOperator(char c) {
  return c == '&' || c == '|' || c == '(' || c == ')' || c == '<' || c == '>';
}

Text Lowered(std::string_view text) {
  Text lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), AsciiLower);
  return lowered;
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
    if (c == '&' || c == '|' || c == '(' || c == ')') {
      std::size_t length = 1;
      if ((c == '&' || c == '|') && i + 1 < line.size() && line[i + 1] == c) {
        length = 2;
      }
      tokens.push_back({TokenKind::kSeparator, Text(line.substr(i, length))});
      i += length;
      continue;
    }
    const bool numbered = c >= '0' && c <= '9' && i + 1 < line.size() &&
                          (line[i + 1] == '<' || line[i + 1] == '>');
    if (c == '<' || c == '>' || numbered) {
      std::size_t end = i + (numbered ? 2 : 1);
      if (end < line.size() && line[end] == '>') ++end;
      // 2>&1 joins two streams and names no file.
      if (end + 1 < line.size() && line[end] == '&' && line[end + 1] >= '0' &&
          line[end + 1] <= '9') {
        i = end + 2;
        continue;
      }
      tokens.push_back({TokenKind::kRedirection, Text(line.substr(i, end - i))});
      i = end;
      continue;
    }
    Token word;
    bool in_quotes = false;
    while (i < line.size() &&
           (in_quotes || (!IsBlank(line[i]) && !StartsOperator(line[i])))) {
      const char d = line[i];
      if (d == '"') {
        word.quoted = true;
        in_quotes = !in_quotes;
        ++i;
      } else if (d == '^' && !in_quotes && i + 1 < line.size()) {
        word.quoted = true;
        word.text += line[i + 1];
        i += 2;
      } else if (d == '%' && line.substr(i).starts_with(kPlaceholder)) {
        word.text += kPlaceholder;
        i += kPlaceholder.size();
      } else if (d == '%') {
        word.literal = false;
        const std::size_t end = line.find('%', i + 1);
        i = end == std::string_view::npos ? line.size() : end + 1;
      } else {
        if (d == '*' || d == '?') word.literal = false;
        word.text += d;
        ++i;
      }
    }
    tokens.push_back(std::move(word));
  }
  return tokens;
}

constexpr std::array<std::string_view, 45> kCommands = {
    "assoc",  "break",    "call",   "cd",    "chdir",   "cls",    "color",
    "copy",   "date",     "del",    "dir",   "dpath",   "echo",   "endlocal",
    "erase",  "exit",     "for",    "ftype", "goto",    "if",     "keys",
    "md",     "mkdir",    "mklink", "move",  "path",    "pause",  "popd",
    "prompt", "pushd",    "rd",     "rem",   "ren",     "rename", "rmdir",
    "set",    "setlocal", "shift",  "start", "time",    "title",  "type",
    "ver",    "verify",   "vol"};

// cmd reads "echo." and "echo:" as echo.
std::string_view CommandName(std::string_view word) {
  const std::size_t end = word.find_first_of(".:/");
  return end == 0 || end == std::string_view::npos ? word : word.substr(0, end);
}

}  // namespace

bool IsCmdCommand(std::string_view name) {
  const Text lowered = Lowered(CommandName(name));
  return std::find(kCommands.begin(), kCommands.end(), lowered) !=
         kCommands.end();
}

std::vector<ScannedWord> ScanCmdLine(std::string_view line) {
  std::string_view rest = line;
  while (!rest.empty() && (rest.front() == '@' || IsBlank(rest.front()))) {
    rest.remove_prefix(1);
  }
  std::vector<ScannedWord> words;
  enum class Expect { kCommand, kTitleOrSwitch, kSwitch, kArgument, kNothing };
  Expect expect = Expect::kCommand;
  bool redirection_target = false;
  bool switch_value = false;  // the folder of start's /d, the node of /node
  for (const Token& token : Tokens(rest)) {
    if (token.kind != TokenKind::kWord) {
      redirection_target = token.kind == TokenKind::kRedirection;
      if (token.kind == TokenKind::kSeparator &&
          expect != Expect::kNothing) {
        expect = Expect::kCommand;
      }
      continue;
    }
    ScannedWord word{token.text, WordRole::kArgument, token.literal};
    if (redirection_target) {
      redirection_target = false;
      word.role = WordRole::kRedirectionTarget;
    } else if (expect == Expect::kNothing) {
      word.literal = false;
    } else if (expect == Expect::kCommand) {
      const Text name = Lowered(CommandName(token.text));
      if (token.quoted || !IsCmdCommand(name)) {
        word.role = WordRole::kCommand;
        expect = Expect::kArgument;
      } else if (name == "start") {
        expect = Expect::kTitleOrSwitch;
      } else if (name == "call") {
        expect = Expect::kCommand;
      } else if (name == "if" || name == "for") {
        // Their words are conditions and lists, not one program.
        expect = Expect::kNothing;
      } else {
        expect = Expect::kArgument;
      }
    } else if (expect == Expect::kTitleOrSwitch ||
               expect == Expect::kSwitch) {
      const Text lowered = Lowered(token.text);
      if (switch_value) {
        switch_value = false;
      } else if (token.quoted && expect == Expect::kTitleOrSwitch) {
        expect = Expect::kSwitch;  // the window's title
      } else if (!token.quoted && token.text.starts_with('/')) {
        // /min, /wait, /b and the like; a few take the next word along.
        switch_value =
            lowered == "/d" || lowered == "/node" || lowered == "/affinity";
      } else {
        word.role = WordRole::kStarted;
        expect = Expect::kArgument;
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}
