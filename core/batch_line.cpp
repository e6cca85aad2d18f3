#include "core/batch_line.h"

#include <cctype>
#include <cstddef>
#include <string>

#include "core/dos_path.h"
#include "core/shell_reader.h"

namespace {

constexpr char kNoSuchPath[] =
    "Das System kann den angegebenen Pfad nicht finden.";

bool StartsWith(std::string_view text, std::size_t at, std::string_view part) {
  return !part.empty() && at <= text.size() &&
         text.compare(at, part.size(), part) == 0;
}

// Bytes that mean nothing to the shell wherever they stand.
bool IsInertEverywhere(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80 || std::isalnum(byte)) return true;
  switch (c) {
    case '/':
    case '.':
    case '_':
    case '-':
    case '+':
    case ',':
    case ':':
    case '@':
    case '%':
    case '=':
      return true;
    default:
      return false;
  }
}

std::string QuotedInDouble(std::string_view path) {
  std::string quoted;
  for (const char c : path) {
    if (c == '$' || c == '`' || c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

// Inside single quotes: each quote of the path ends them, stands escaped
// and opens them again.
std::string QuotedInSingle(std::string_view path) {
  std::string quoted;
  for (const char c : path) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted;
}

std::string QuotedOutside(std::string_view path) {
  std::string quoted = "'";
  quoted += QuotedInSingle(path);
  quoted += '\'';
  return quoted;
}

// The inserted directory as its host path, quoted for the shell as fits
// the place where it stands.
void WriteDirectory(ShellPlace place, std::string_view host,
                    BatchLine& result) {
  switch (place) {
    case ShellPlace::kComment: {
      // A line end would end the comment; the quotes hold should a shell
      // not take it for one.
      std::string one_line(host);
      for (char& c : one_line) {
        if (c == '\n') c = ' ';
      }
      result.shell_command += QuotedOutside(one_line);
      return;
    }
    case ShellPlace::kUnfollowed:
      for (const char c : host) {
        if (!IsInertEverywhere(c)) result.error = kRefusedSyntax;
      }
      result.shell_command += host;
      return;
    case ShellPlace::kOutside:
      result.shell_command += QuotedOutside(host);
      return;
    case ShellPlace::kDouble:
      result.shell_command += QuotedInDouble(host);
      return;
    case ShellPlace::kSingle:
      result.shell_command += QuotedInSingle(host);
      return;
  }
}

// The shell command of |body|: the entry author's bytes as written, but the
// directory, the path words and the drive paths as the reader found them.
void WriteShellCommand(std::string_view body, std::string_view directory,
                       std::string_view directory_host, BatchLine& result) {
  for (const ShellPiece& piece : ReadShellLine(body, directory).pieces) {
    switch (piece.kind) {
      case ShellPieceKind::kUnit:
        WriteDirectory(piece.place, directory_host, result);
        break;
      case ShellPieceKind::kPathSeparator:
        result.shell_command += '/';
        break;
      case ShellPieceKind::kDrive:
        break;
      case ShellPieceKind::kDollar:
        result.shell_command += "\\$";
        break;
      default:
        result.shell_command +=
            body.substr(piece.begin, piece.end - piece.begin);
        break;
    }
  }
}

void SetTargets(BatchLine& result, std::string_view temp) {
  result.stdout_target = HostPathOf(std::string(temp) + "\\~OUT.TXT");
  result.stderr_target = HostPathOf(std::string(temp) + "\\~ERR.TXT");
  if (!result.stdout_target || !result.stderr_target) {
    result.error = kNoSuchPath;
  }
}

}  // namespace

std::vector<std::string_view> SplitBatchLines(std::string_view contents,
                                              std::string_view directory) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t directory_end = 0;  // where the last occurrence ended
  auto add = [&](std::size_t end) {
    if (end > start && contents[end - 1] == '\r' && end > directory_end) {
      --end;
    }
    if (end > start) lines.push_back(contents.substr(start, end - start));
  };
  for (std::size_t i = 0; i < contents.size();) {
    if (StartsWith(contents, i, directory)) {
      i += directory.size();
      directory_end = i;
      continue;
    }
    if (contents[i] == '\n') {
      add(i);
      start = i + 1;
    }
    ++i;
  }
  add(contents.size());
  return lines;
}

BatchLine ParseBatchLine(std::string_view line, const InsertedTexts& inserted,
                         std::string_view directory_host) {
  BatchLine result;
  std::string_view body = line;
  if (body.starts_with('@')) {
    result.echo_off = true;
    body.remove_prefix(1);
  }
  if (inserted.temp) {
    const std::string pair = RedirectionsOf(*inserted.temp);
    if (body.ends_with(pair)) {
      body.remove_suffix(pair.size());
      SetTargets(result, *inserted.temp);
    }
  }
  WriteShellCommand(body, inserted.directory, directory_host, result);
  return result;
}
