#include "core/batch_line.h"

#include <cctype>
#include <cstddef>
#include <string>

#include "core/dos_path.h"

namespace {

constexpr char kBadSyntax[] = "Die Syntax des Befehls ist falsch.";
constexpr char kNoSuchPath[] =
    "Das System kann den angegebenen Pfad nicht finden.";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsOperator(char c) {
  switch (c) {
    case ';': case '&': case '|': case '(': case ')': case '<': case '>':
      return true;
    default:
      return false;
  }
}

bool EndsWord(char c) { return IsBlank(c) || IsOperator(c); }

bool StartsWith(std::string_view text, std::size_t at, std::string_view part) {
  return !part.empty() && at <= text.size() &&
         text.compare(at, part.size(), part) == 0;
}

// Bytes that mean nothing to the shell wherever they stand.
bool IsInertEverywhere(char c) {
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

std::string QuotedOutside(std::string_view path) {
  std::string quoted = "'";
  for (const char c : path) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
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

enum class Place { kOutside, kDouble, kSingle };

struct Frame {
  Place place;
  bool substitution = false;  // an Outside frame opened by "$("
  int depth = 0;              // open parentheses inside that substitution
};

// Reads the line as the shell will, far enough to know where each
// directory occurrence stands, and writes the shell command.
class Reader {
 public:
  Reader(std::string_view body, std::string_view directory,
         std::string_view directory_host, BatchLine& result)
      : s_(body), directory_(directory), directory_host_(directory_host),
        out_(result.shell_command), error_(result.error) {
    frames_.push_back({Place::kOutside});
  }

  void Run() {
    while (i_ < s_.size()) {
      if (DirectoryAt(i_)) {
        TakeDirectory();
        continue;
      }
      const char c = s_[i_];
      // A backslash or '$' must not reach into the directory's quotes.
      if (c == '\\' && DirectoryAt(i_ + 1)) {
        Emit('/');
        continue;
      }
      if (c == '$' && DirectoryAt(i_ + 1) && !InSingleQuotes()) {
        out_ += '\\';
        Emit('$');
        continue;
      }
      if (comment_ || unfollowed_) {
        Emit(c);
        continue;
      }
      switch (frames_.back().place) {
        case Place::kSingle:
          if (c == '\'') frames_.pop_back();
          Emit(c);
          break;
        case Place::kDouble:
          ReadInDouble(c);
          break;
        case Place::kOutside:
          ReadOutside(c);
          break;
      }
    }
  }

 private:
  bool DirectoryAt(std::size_t at) const {
    return StartsWith(s_, at, directory_);
  }

  bool InSingleQuotes() const {
    return !comment_ && !unfollowed_ && frames_.back().place == Place::kSingle;
  }

  void Emit(char c) {
    out_ += c;
    ++i_;
  }

  // A backslash and the byte it escapes.
  void EmitEscaped() {
    Emit('\\');
    if (i_ < s_.size()) Emit(s_[i_]);
  }

  void ReadInDouble(char c) {
    const bool behind_quote = behind_quote_;
    behind_quote_ = false;
    if (behind_quote && StartsDrivePath(s_, i_)) {
      i_ += 2;
      TakePathRest();
    } else if (c == '\\') {
      EmitEscaped();
    } else if (c == '"') {
      frames_.pop_back();
      Emit(c);
    } else if (c == '$' || c == '`') {
      TakeExpansion(c);
    } else {
      Emit(c);
    }
  }

  void ReadOutside(char c) {
    const bool word_start = word_start_;
    word_start_ = false;
    if (word_start && StartsDrivePath(s_, i_)) {
      i_ += 2;
      TakePathRest();
      return;
    }
    if (word_start && c == '#') {
      comment_ = true;
      Emit(c);
      return;
    }
    // In "case x in a)" the parenthesis closes nothing; not followed here.
    if (word_start && frames_.back().substitution &&
        s_.compare(i_, 4, "case") == 0 &&
        (i_ + 4 == s_.size() || EndsWord(s_[i_ + 4]))) {
      unfollowed_ = true;
      return;
    }
    switch (c) {
      case '\\':
        EmitEscaped();
        break;
      case '\'':
        frames_.push_back({Place::kSingle});
        Emit(c);
        break;
      case '"':
        frames_.push_back({Place::kDouble});
        behind_quote_ = true;
        Emit(c);
        break;
      case '$':
      case '`':
        TakeExpansion(c);
        break;
      case '(':
        if (frames_.back().substitution) ++frames_.back().depth;
        Emit(c);
        word_start_ = true;
        break;
      case ')':
        word_start_ = true;
        if (frames_.back().substitution) {
          if (frames_.back().depth == 0) {
            frames_.pop_back();
            word_start_ = false;
          } else {
            --frames_.back().depth;
          }
        }
        Emit(c);
        break;
      default:
        Emit(c);
        word_start_ = EndsWord(c);
        break;
    }
  }

  // At '$' or '`', outside single quotes.
  void TakeExpansion(char c) {
    const std::string_view rest = s_.substr(i_);
    // Some shells read $'...' and $"..." with escapes of their own.
    const bool dollar_quote = frames_.back().place == Place::kOutside &&
                              (rest.starts_with("$'") ||
                               rest.starts_with("$\""));
    if (c == '`' || rest.starts_with("$((") || dollar_quote) {
      unfollowed_ = true;
      Emit(c);
    } else if (rest.starts_with("$(")) {
      Emit('$');
      Emit('(');
      frames_.push_back({Place::kOutside, true});
      word_start_ = true;
    } else if (rest.starts_with("${")) {
      std::size_t end = 2;
      while (end < rest.size() &&
             (std::isalnum(static_cast<unsigned char>(rest[end])) ||
              rest[end] == '_')) {
        ++end;
      }
      if (end == 2 || end == rest.size() || rest[end] != '}') {
        unfollowed_ = true;
        Emit('$');
        return;
      }
      out_ += rest.substr(0, end + 1);
      i_ += end + 1;
    } else {
      Emit(c);
    }
  }

  void TakeDirectory() {
    const std::string_view host = directory_host_;
    if (comment_) {
      // A line end would end the comment; the quotes hold should a shell
      // not take it for one.
      std::string one_line(host);
      for (char& c : one_line) {
        if (c == '\n') c = ' ';
      }
      out_ += QuotedOutside(one_line);
    } else if (unfollowed_) {
      for (const char c : host) {
        if (!IsInertEverywhere(c)) error_ = kBadSyntax;
      }
      out_ += host;
    } else {
      switch (frames_.back().place) {
        case Place::kOutside:
          out_ += QuotedOutside(host);
          break;
        case Place::kDouble:
          out_ += QuotedInDouble(host);
          break;
        case Place::kSingle:
          out_ += QuotedInSingle(host);
          break;
      }
    }
    i_ += directory_.size();
    word_start_ = false;
    behind_quote_ = false;
    TakePathRest();
  }

  // The rest of a path word, '\' written as '/'. Where the word began
  // outside quotes, double quotes met on the way open and close stretches
  // of it; where it began inside quotes, their closing one ends it.
  void TakePathRest() {
    const std::size_t start_frames = frames_.size();
    while (i_ < s_.size() && !DirectoryAt(i_)) {
      const char c = s_[i_];
      if (c == '\\') {
        out_ += '/';
        ++i_;
        continue;
      }
      if (comment_) {
        if (IsBlank(c)) return;
        Emit(c);
        continue;
      }
      if (c == '$' || c == '`') return;
      const Place place = unfollowed_ ? Place::kOutside : frames_.back().place;
      if (place == Place::kSingle) {
        if (c == '\'') return;
      } else if (place == Place::kDouble) {
        if (c == '"') {
          if (frames_.size() == start_frames) return;
          frames_.pop_back();
        }
      } else {
        if (EndsWord(c) || c == '\'') return;
        if (c == '"') {
          if (unfollowed_) return;
          frames_.push_back({Place::kDouble});
        }
      }
      Emit(c);
    }
  }

  std::string_view s_;
  std::string_view directory_;       // what replaced each %PWD%
  std::string_view directory_host_;  // the host path it names
  std::string& out_;
  std::string& error_;
  std::size_t i_ = 0;
  std::vector<Frame> frames_;
  bool word_start_ = true;
  bool behind_quote_ = false;  // directly behind an opening double quote
  bool comment_ = false;       // the rest of the line is a comment
  bool unfollowed_ = false;    // from here on the shell's place is unknown
};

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
  Reader(body, inserted.directory, directory_host, result).Run();
  return result;
}
