#include "core/cmd_escaping.h"

#include <cstddef>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kSpecial = "%&|<>()^";
constexpr std::string_view kSpecialOutsideQuotes = "&|<>()^";
constexpr std::string_view kSplitsWords = " \t,;=\xFF";

bool Holds(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

Text WithPercentDoubled(std::string_view text) {
  Text out;
  for (const char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

Text Escaped(std::string_view text, bool quoted) {
  Text out;
  for (const char c : text) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (!quoted && kSpecialOutsideQuotes.find(c) != std::string_view::npos) {
      out += '^';
    }
    out += c;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the argument at the start of |text|, which begins with '%':
// %0 to %9, %*, and %~ with modifiers such as %~dp0 or %~$PATH:1; 0 for
// none. cmd's first step replaces it, whatever follows.
std::size_t ArgumentLength(std::string_view text) {
  if (text.size() < 2) return 0;
  if (text[1] == '*' || IsDigit(text[1])) return 2;
  if (text[1] != '~') return 0;
  std::size_t i = 2;
  while (i < text.size() && IsLetter(text[i])) ++i;
  if (i < text.size() && text[i] == '$') {
    const std::size_t colon = text.find(':', i);
    if (colon == std::string_view::npos) return 0;
    i = colon + 1;
  }
  return i < text.size() && IsDigit(text[i]) ? i + 1 : 0;
}

// cmd's second step, on the text that its first step left: quotes, and an
// unquoted caret that takes the next character as it is.
struct QuoteState {
  bool quoted = false;
  bool caret = false;

  void Read(char c) {
    if (caret) {
      caret = false;  // an escaped line feed joins the next line
      return;
    }
    if (c == '\n') {
      quoted = false;  // every line of the batch file starts unquoted
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '^' && !quoted) {
      caret = true;
    }
  }

  bool operator==(const QuoteState&) const = default;
};

// Writes the batch line piece by piece, following cmd's reading of it.
class CmdLineWriter {
 public:
  // Text of the entry's author: written as it stands.
  void Entry(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (open_) {
        out_ += c;
        ++i;
        if (c == '%') {
          // %NAME% complete: cmd puts its value in, or nothing; the quote
          // state stays as in front of it.
          open_.reset();
        } else if (c == '\n') {
          // No closing % on this line: cmd drops the lone one.
          quote_ = open_->if_dropped;
          open_.reset();
          quote_.Read(c);
        } else {
          open_->if_dropped.Read(c);
          open_->if_kept.Read(c);
        }
        continue;
      }
      if (c == '%') {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("%%")) {
          out_ += "%%";
          quote_.Read('%');
          i += 2;
          continue;
        }
        if (const std::size_t length = ArgumentLength(rest); length > 0) {
          out_ += rest.substr(0, length);
          i += length;
          continue;
        }
        OpenVariable opened{out_.size(), quote_, quote_};
        opened.if_kept.Read('%');
        open_ = opened;
        out_ += c;
        ++i;
        continue;
      }
      quote_.Read(c);
      out_ += c;
      ++i;
    }
  }

  // The directory of a %PWD%.
  void Directory(std::string_view directory) {
    // An open % would pair with the directory's first %. Without one in
    // the directory it may still pair with a later % or be dropped, and the
    // directory is escaped for what follows either way, unless the two
    // differ (a caret in front of the open %): then it is kept now.
    if (open_ &&
        (Holds(directory, "%") || open_->if_dropped != open_->if_kept)) {
      KeepOpenPercent();
    }
    QuoteState& state = open_ ? open_->if_dropped : quote_;
    out_ += Escaped(directory, state.quoted);
    state.caret = false;
    if (open_) open_->if_kept = open_->if_dropped;
  }

  // The trailing redirections with |temp|.
  void Redirections(std::string_view temp) {
    if (open_ && Holds(temp, "%")) KeepOpenPercent();
    if (open_) {
      // Nothing after it closes the entry's lone %: cmd drops it.
      quote_ = open_->if_dropped;
      open_.reset();
    }
    if (quote_.quoted) {
      // Inside the entry's open quote the redirections are plain text,
      // as they would be on DOS; only the percent signs count there.
      out_ += RedirectionsOf(WithPercentDoubled(temp));
    } else if (TempNeedsQuotingForCmd(temp)) {
      const Text doubled = WithPercentDoubled(temp);
      out_ += " >\"" + doubled + kOutputFileName + "\" 2>\"" + doubled +
              kErrorFileName + "\"";
    } else {
      out_ += RedirectionsOf(temp);
    }
  }

  Text Take() { return std::move(out_); }

 private:
  // A % of the entry whose closing % has not come: where it stands, and
  // the second step's state behind it when cmd drops it and when it is
  // kept as one percent sign.
  struct OpenVariable {
    std::size_t position;
    QuoteState if_dropped;
    QuoteState if_kept;
  };

  // Doubles the open %, so that cmd keeps it as one percent sign and no
  // variable name reaches into the program's text.
  void KeepOpenPercent() {
    out_.insert(open_->position, 1, '%');
    quote_ = open_->if_kept;
    open_.reset();
  }

  Text out_;
  QuoteState quote_;
  std::optional<OpenVariable> open_;
};

}  // namespace

bool DirectoryNeedsEscapingForCmd(std::string_view directory) {
  return Holds(directory, kSpecial);
}

bool TempNeedsQuotingForCmd(std::string_view temp) {
  return Holds(temp, kSpecial) || Holds(temp, kSplitsWords);
}

Text BatchLineForCmd(std::string_view line, const InsertedTexts& inserted) {
  if (!DirectoryNeedsEscapingForCmd(inserted.directory) &&
      !TempNeedsQuotingForCmd(inserted.temp.value_or(Text()))) {
    return Text(line);
  }
  return EscapeInsertedTextsForCmd(line, inserted);
}

Text EscapeInsertedTextsForCmd(std::string_view line,
                               const InsertedTexts& inserted) {
  std::string_view body = line;
  const Text tail = inserted.temp ? RedirectionsOf(*inserted.temp) : Text();
  const bool has_tail = inserted.temp && body.ends_with(tail);
  if (has_tail) body.remove_suffix(tail.size());

  const std::string_view directory = inserted.directory;
  CmdLineWriter writer;
  std::size_t i = 0;
  while (i < body.size()) {
    const std::size_t found =
        directory.empty() ? std::string_view::npos : body.find(directory, i);
    writer.Entry(body.substr(i, found - i));
    if (found == std::string_view::npos) break;
    writer.Directory(directory);
    i = found + directory.size();
  }
  if (has_tail) writer.Redirections(*inserted.temp);
  return writer.Take();
}

bool CmdLineKeepsPath(std::wstring_view path) {
  return path.find(L'%') == path.rfind(L'%');
}
