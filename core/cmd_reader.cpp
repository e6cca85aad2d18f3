#include "core/cmd_reader.h"

#include <string_view>

namespace {

constexpr std::string_view kSpecial = "%&|<>()^";
constexpr std::string_view kSplitsWords = " \t,;=\xFF";

bool Holds(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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

// What cmd's first step makes of a '%' that is neither %% nor an argument.
struct Percent {
  enum class Outcome { kVariable, kDropped, kKept } outcome;
  std::size_t close = 0;  // for kVariable: where its closing % stands
};

class CmdReader {
 public:
  CmdReader(std::string_view line, const CmdInserted& inserted)
      : s_(line), inserted_(inserted), escaped_(inserted.escaped) {}

  CmdReading Run() {
    while (i_ < s_.size()) ReadNext();
    return {std::move(pieces_), quote_.quoted};
  }

 private:
  bool UnitAt(std::size_t at) const {
    const std::string_view unit = inserted_.unit;
    return !unit.empty() && at <= s_.size() &&
           s_.compare(at, unit.size(), unit) == 0;
  }

  // Where the text in front of the next unit from the reading position on
  // ends; found once for each unit, as the position only grows.
  std::size_t ChunkEnd() {
    if (!chunk_found_ || chunk_end_ < i_) {
      chunk_found_ = true;
      const std::string_view unit = inserted_.unit;
      chunk_end_ = unit.empty() ? s_.size() : s_.find(unit, i_);
      if (chunk_end_ == std::string_view::npos) chunk_end_ = s_.size();
    }
    return chunk_end_;
  }

  void Add(CmdPieceKind kind, std::size_t length, bool quoted,
           bool variable = false) {
    if (length == 0) return;
    if (!pieces_.empty()) {
      CmdPiece& last = pieces_.back();
      if ((kind == CmdPieceKind::kText || kind == CmdPieceKind::kBlank) &&
          last.kind == kind && last.quoted == quoted && !variable &&
          !last.variable && last.end == i_) {
        last.end = i_ + length;
        i_ += length;
        return;
      }
    }
    pieces_.push_back({kind, quoted, variable, i_, i_ + length});
    i_ += length;
  }

  // The inserted text, read in |state|: cmd reads it as plain text, so
  // only a caret in front of it is spent on its first byte.
  void TakeUnit(QuoteState& state, bool variable) {
    Add(CmdPieceKind::kUnit, inserted_.unit.size(), state.quoted, variable);
    state.caret = false;
  }

  void ReadNext() {
    if (UnitAt(i_)) {
      // Outside quotes cmd splits the directory at its blanks: one at its
      // end begins a word behind it.
      word_start_ = !quote_.quoted && !inserted_.directory.empty() &&
                    IsBlank(inserted_.directory.back());
      TakeUnit(quote_, false);
      return;
    }
    const char c = s_[i_];
    if (c == '%') {
      TakePercent();
      word_start_ = false;
    } else if (quote_.caret || quote_.quoted || c == '"' || c == '\n') {
      const CmdPieceKind kind = quote_.caret ? CmdPieceKind::kText
                                : c == '"'   ? CmdPieceKind::kQuote
                                : c == '\n'  ? CmdPieceKind::kLineEnd
                                             : CmdPieceKind::kText;
      const bool quoted = quote_.quoted;
      quote_.Read(c);
      Add(kind, 1, quoted);
      word_start_ = c == '\n';
    } else {
      ReadUnquoted(c);
    }
  }

  // A byte outside quotes, no caret in front of it.
  void ReadUnquoted(char c) {
    const bool word_start = word_start_;
    word_start_ = true;
    if (c == '^') {
      quote_.Read(c);
      Add(CmdPieceKind::kCaret, 1, false);
      word_start_ = false;
    } else if (IsBlank(c)) {
      Add(CmdPieceKind::kBlank, 1, false);
    } else if (c == '&' || c == '|') {
      const bool doubled =
          i_ + 1 < s_.size() && s_[i_ + 1] == c && !UnitAt(i_ + 1);
      Add(CmdPieceKind::kOperator, doubled ? 2 : 1, false);
    } else if (c == '(' || c == ')') {
      Add(CmdPieceKind::kOperator, 1, false);
    } else if (const std::size_t length = RedirectionAt(word_start);
               length > 0) {
      const bool takes_digit = BehindDirectoryEndingInDigit();
      Add(CmdPieceKind::kRedirection, length, false);
      pieces_.back().takes_digit = takes_digit;
    } else {
      Add(CmdPieceKind::kText, 1, false);
      word_start_ = false;
    }
  }

  // Whether the reading position is right behind the directory outside
  // quotes, and the directory's name ends in a blank and a digit.
  bool BehindDirectoryEndingInDigit() const {
    const std::string_view directory = inserted_.directory;
    const std::size_t size = directory.size();
    return !pieces_.empty() && pieces_.back().kind == CmdPieceKind::kUnit &&
           !pieces_.back().quoted && !pieces_.back().variable &&
           pieces_.back().end == i_ && size >= 2 &&
           IsDigit(directory[size - 1]) && IsBlank(directory[size - 2]);
  }

  // The length of the redirection at the reading position: a descriptor
  // number at a word start, < or > or >>, and &1 behind it joins two
  // streams; 0 for none.
  std::size_t RedirectionAt(bool word_start) {
    const std::size_t chunk = ChunkEnd();
    std::size_t at = i_;
    if (word_start && IsDigit(s_[at]) && at + 1 < chunk) ++at;
    if (at >= chunk || (s_[at] != '<' && s_[at] != '>')) return 0;
    ++at;
    if (at < chunk && s_[at] == '>' && s_[at - 1] == '>') ++at;
    if (at + 1 < chunk && s_[at] == '&' && IsDigit(s_[at + 1])) at += 2;
    return at - i_;
  }

  void TakePercent() {
    const std::string_view rest = s_.substr(i_, ChunkEnd() - i_);
    if (rest.starts_with("%%")) {
      quote_.Read('%');
      Add(CmdPieceKind::kPercent, 2, quote_.quoted);
      return;
    }
    if (const std::size_t length = ArgumentLength(rest); length > 0) {
      Add(CmdPieceKind::kArgument, length, quote_.quoted);
      return;
    }
    const Percent percent = Resolve();
    switch (percent.outcome) {
      case Percent::Outcome::kVariable:
        TakeVariable(percent.close);
        break;
      case Percent::Outcome::kDropped:
        Add(CmdPieceKind::kLonePercent, 1, quote_.quoted);
        break;
      case Percent::Outcome::kKept:
        Add(CmdPieceKind::kKeptPercent, 1, quote_.quoted);
        quote_.Read('%');
        break;
    }
  }

  // Whether the '%' at the reading position pairs with a later one, is
  // dropped, or is kept by the start: kept where it would pair with a '%'
  // of the directory or of TEMP, or where a caret in front of it makes
  // cmd read the directory otherwise once it is dropped than once it is
  // kept. Between the two, the directory stands as if it were dropped.
  Percent Resolve() const {
    QuoteState dropped = quote_;
    QuoteState kept = quote_;
    kept.Read('%');
    for (std::size_t at = i_ + 1; at < s_.size();) {
      if (UnitAt(at)) {
        if (escaped_ && (Holds(inserted_.directory, "%") || dropped != kept)) {
          return {Percent::Outcome::kKept};
        }
        dropped.caret = false;
        kept = dropped;
        at += inserted_.unit.size();
        continue;
      }
      const char c = s_[at];
      if (c == '%') return {Percent::Outcome::kVariable, at};
      if (c == '\n') return {Percent::Outcome::kDropped};
      dropped.Read(c);
      kept.Read(c);
      ++at;
    }
    // Nothing behind the line closes it.
    if (escaped_ && Holds(inserted_.temp.value_or(""), "%")) {
      return {Percent::Outcome::kKept};
    }
    return {Percent::Outcome::kDropped};
  }

  // %NAME% up to its closing % at |close|. cmd puts the variable's value
  // in, or nothing; a unit inside the name stands as if the % were dropped.
  void TakeVariable(std::size_t close) {
    const bool quoted = quote_.quoted;
    QuoteState name = quote_;
    std::size_t run = i_;
    for (std::size_t at = i_ + 1; at <= close;) {
      if (UnitAt(at)) {
        Add(CmdPieceKind::kVariable, at - run, quoted, true);
        TakeUnit(name, true);
        at = run = i_;
        continue;
      }
      name.Read(s_[at]);
      ++at;
    }
    Add(CmdPieceKind::kVariable, close + 1 - run, quoted, true);
  }

  std::string_view s_;
  const CmdInserted& inserted_;
  bool escaped_ = false;
  std::size_t i_ = 0;
  std::vector<CmdPiece> pieces_;
  QuoteState quote_;
  std::size_t chunk_end_ = 0;
  bool chunk_found_ = false;
  bool word_start_ = true;
};

}  // namespace

CmdReading ReadCmdLine(std::string_view line, const CmdInserted& inserted) {
  return CmdReader(line, inserted).Run();
}

bool StartEscapesForCmd(std::string_view directory,
                        std::optional<std::string_view> temp) {
  return DirectoryNeedsEscapingForCmd(directory) ||
         TempNeedsQuotingForCmd(temp.value_or(""));
}

bool DirectoryNeedsEscapingForCmd(std::string_view directory) {
  return Holds(directory, kSpecial);
}

bool TempNeedsQuotingForCmd(std::string_view temp) {
  return Holds(temp, kSpecial) || Holds(temp, kSplitsWords);
}
