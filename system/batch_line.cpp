#include "system/batch_line.h"

#include <cctype>
#include <cstddef>

#include "system/dos_path.h"

namespace {

constexpr char kBadSyntax[] = "Die Syntax des Befehls ist falsch.";
constexpr char kNoSuchPath[] =
    "Das System kann den angegebenen Pfad nicht finden.";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsDrivePath(std::string_view line, std::size_t at) {
  return line.size() - at >= 3 && (line[at] == 'Z' || line[at] == 'z') &&
         line[at + 1] == ':' && (line[at + 2] == '\\' || line[at + 2] == '/');
}

// Bytes that mean nothing to the shell outside quotes.
bool IsPlainForShell(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80 || std::isalnum(byte)) return true;
  switch (c) {
    case '/': case '.': case '_': case '-': case '+': case ',': case ':':
    case '@': case '%': case '=':
      return true;
    default:
      return false;
  }
}

void AppendPathByte(std::string& out, char c, bool quoted) {
  if (c == '\\') {
    out += '/';
    return;
  }
  const bool special =
      quoted ? (c == '$' || c == '`') : !IsPlainForShell(c);
  if (special) out += '\\';
  out += c;
}

// Writes the host form of the drive path at |at| to |out| and returns where
// its word ends. Behind an opening quote the word ends at the closing one;
// otherwise at a blank outside quotes, with |quoted| following the quotes
// met on the way.
std::size_t TakeDrivePath(std::string_view line, std::size_t at,
                          bool behind_quote, bool& quoted, std::string& out) {
  std::size_t i = at + 2;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (behind_quote) break;
      quoted = !quoted;
      out += c;
    } else if (IsBlank(c) && !quoted) {
      break;
    } else {
      AppendPathByte(out, c, quoted);
    }
  }
  return i;
}

// The length of the redirection operator at |at| (a blank, then ">" or
// "2>"), 0 when there is none there that this processor handles.
std::size_t RedirectionAt(std::string_view line, std::size_t at,
                          bool& for_stderr) {
  std::size_t op = at + 1;
  for_stderr = op < line.size() && line[op] == '2';
  if (for_stderr) ++op;
  if (op >= line.size() || line[op] != '>') return 0;
  if (op + 1 < line.size() && (line[op + 1] == '>' || line[op + 1] == '&')) {
    return 0;
  }
  return op + 1 - at;
}

// Reads the target that begins at |at| (after blanks), without its quotes,
// and returns where it ends.
std::size_t TakeTarget(std::string_view line, std::size_t at,
                       std::string& target) {
  std::size_t i = at;
  while (i < line.size() && IsBlank(line[i])) ++i;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (IsBlank(c) && !quoted) {
      break;
    } else {
      target += c;
    }
  }
  return i;
}

void SetTarget(BatchLine& result, bool for_stderr, const std::string& dos) {
  if (dos.empty()) {
    result.error = kBadSyntax;
    return;
  }
  std::optional<std::string> host = HostPathOf(dos);
  if (!host) {
    result.error = kNoSuchPath;
    return;
  }
  (for_stderr ? result.stderr_target : result.stdout_target) = *host;
}

}  // namespace

BatchLine ParseBatchLine(std::string_view line) {
  BatchLine result;
  std::size_t i = 0;
  if (!line.empty() && line[0] == '@') {
    result.echo_off = true;
    i = 1;
  }
  std::string& out = result.shell_command;
  bool quoted = false;
  bool word_start = true;
  while (i < line.size()) {
    const char c = line[i];
    bool for_stderr = false;
    std::size_t op_length = 0;
    if (!quoted && IsBlank(c)) {
      op_length = RedirectionAt(line, i, for_stderr);
    }
    if (op_length > 0) {
      std::string target;
      i = TakeTarget(line, i + op_length, target);
      SetTarget(result, for_stderr, target);
      word_start = true;
    } else if (c == '"') {
      quoted = !quoted;
      out += c;
      ++i;
      if (quoted && StartsDrivePath(line, i)) {
        i = TakeDrivePath(line, i, true, quoted, out);
      }
      word_start = false;
    } else if (!quoted && word_start && StartsDrivePath(line, i)) {
      i = TakeDrivePath(line, i, false, quoted, out);
      word_start = false;
    } else {
      out += c;
      word_start = !quoted && IsBlank(c);
      ++i;
    }
  }
  return result;
}
