#include "core/shell_reader.h"

#include <cctype>
#include <string_view>

#include "core/dos_path.h"
#include "core/shell_characters.h"
#include "core/shell_rough.h"

namespace {

struct Frame {
  ShellPlace place;
  bool substitution = false;  // an Outside frame opened by "$("
  int depth = 0;              // open parentheses inside that substitution
};

class ShellReader {
 public:
  ShellReader(std::string_view line, std::string_view unit)
      : s_(line), unit_(unit) {
    frames_.push_back({ShellPlace::kOutside});
  }

  ShellReading Run() {
    while (i_ < s_.size()) ReadNext();
    return {std::move(pieces_), OpenAtEnd()};
  }

 private:
  bool UnitAt(std::size_t at) const {
    return !unit_.empty() && at <= s_.size() &&
           s_.compare(at, unit_.size(), unit_) == 0;
  }

  ShellPlace Place() const {
    if (comment_) return ShellPlace::kComment;
    if (unfollowed_) return ShellPlace::kUnfollowed;
    return frames_.back().place;
  }

  bool Nested() const {
    for (const Frame& frame : frames_) {
      if (frame.substitution) return true;
    }
    return false;
  }

  // The next |length| bytes as one piece; bytes of text in a row join.
  void Add(ShellPieceKind kind, std::size_t length = 1) {
    const ShellPlace place = Place();
    const bool nested = Nested();
    const std::size_t end = i_ + length < s_.size() ? i_ + length : s_.size();
    if (!pieces_.empty()) {
      ShellPiece& last = pieces_.back();
      if ((kind == ShellPieceKind::kText || kind == ShellPieceKind::kBlank) &&
          last.kind == kind && last.place == place && last.nested == nested &&
          last.end == i_) {
        last.end = end;
        i_ = end;
        return;
      }
    }
    pieces_.push_back({kind, place, nested, i_, end});
    i_ = end;
  }

  // How many bytes from |at| on match |accepts|, stopping in front of the
  // inserted text.
  template <typename Accepts>
  std::size_t RunOf(std::size_t at, Accepts accepts) const {
    std::size_t end = at;
    while (end < s_.size() && !UnitAt(end) && accepts(s_[end])) ++end;
    return end - at;
  }

  void ReadNext() {
    if (UnitAt(i_)) {
      TakeUnit();
      return;
    }
    const char c = s_[i_];
    // A backslash or '$' must not reach into the inserted text's quotes.
    if (c == '\\' && UnitAt(i_ + 1)) {
      Add(ShellPieceKind::kPathSeparator);
      return;
    }
    if (c == '$' && UnitAt(i_ + 1) && Place() != ShellPlace::kSingle) {
      Add(ShellPieceKind::kDollar);
      return;
    }
    if (comment_) {
      Add(ShellPieceKind::kText);
    } else if (unfollowed_) {
      ReadRoughly(c);
    } else if (frames_.back().place == ShellPlace::kSingle) {
      if (c == '\'') {
        Add(ShellPieceKind::kQuote);
        frames_.pop_back();
      } else {
        Add(ShellPieceKind::kText);
      }
    } else if (frames_.back().place == ShellPlace::kDouble) {
      ReadInDouble(c);
    } else {
      ReadOutside(c);
    }
  }

  // A backslash and the byte it escapes.
  void TakeEscaped() { Add(ShellPieceKind::kEscape, 2); }

  void ReadInDouble(char c) {
    const bool behind_quote = behind_quote_;
    behind_quote_ = false;
    if (behind_quote && StartsDrivePath(s_, i_)) {
      Add(ShellPieceKind::kDrive, 2);
      TakePathRest();
    } else if (c == '\\') {
      TakeEscaped();
    } else if (c == '"') {
      Add(ShellPieceKind::kQuote);
      frames_.pop_back();
    } else if (c == '$' || c == '`') {
      TakeExpansion(c);
    } else {
      Add(ShellPieceKind::kText);
    }
  }

  void ReadOutside(char c) {
    const bool word_start = word_start_;
    word_start_ = false;
    if (word_start && StartsDrivePath(s_, i_)) {
      Add(ShellPieceKind::kDrive, 2);
      TakePathRest();
    } else if (word_start && c == '#') {
      comment_ = true;
      Add(ShellPieceKind::kComment);
    } else if (word_start && frames_.back().substitution &&
               s_.compare(i_, 4, "case") == 0 &&
               (i_ + 4 == s_.size() || EndsShellWord(s_[i_ + 4]))) {
      // In "case x in a)" the parenthesis closes nothing; not followed here.
      unfollowed_ = true;
    } else if (word_start && RedirectionAt(i_) > 0) {
      Add(ShellPieceKind::kRedirection, RedirectionAt(i_));
      word_start_ = true;
    } else if (c == '\\') {
      TakeEscaped();
    } else if (c == '\'' || c == '"') {
      frames_.push_back({c == '"' ? ShellPlace::kDouble : ShellPlace::kSingle});
      behind_quote_ = c == '"';
      Add(ShellPieceKind::kQuote);
    } else if (c == '$' || c == '`') {
      TakeExpansion(c);
    } else if (EndsShellWord(c)) {
      ReadSeparator(c);
    } else {
      Add(ShellPieceKind::kText);
    }
  }

  // The length of the redirection operator at |at|, its descriptor number
  // included; 0 for none.
  std::size_t RedirectionAt(std::size_t at) const {
    const std::size_t digits =
        RunOf(at, [](char c) { return c >= '0' && c <= '9'; });
    const std::size_t op = at + digits;
    if (op >= s_.size() || (s_[op] != '<' && s_[op] != '>') || UnitAt(op)) {
      return 0;
    }
    const std::string_view rest = s_.substr(op);
    std::size_t length = 1;
    for (const std::string_view form : {"<<", "<>", "<&", ">>", ">|", ">&"}) {
      if (rest.starts_with(form) &&
          RunOf(op, [](char) { return true; }) >= form.size()) {
        length = form.size();
        break;
      }
    }
    return digits + length;
  }

  // A blank or an operator outside quotes.
  void ReadSeparator(char c) {
    word_start_ = true;
    if (IsShellBlank(c)) {
      Add(ShellPieceKind::kBlank);
    } else if (c == '<' || c == '>') {
      Add(ShellPieceKind::kRedirection, RedirectionAt(i_));
    } else if (c == '(') {
      if (frames_.back().substitution) ++frames_.back().depth;
      Add(ShellPieceKind::kOperator);
    } else if (c == ')') {
      Frame& frame = frames_.back();
      if (frame.substitution && frame.depth == 0) {
        Add(ShellPieceKind::kSubstitution);
        frames_.pop_back();
        word_start_ = false;
      } else {
        if (frame.substitution) --frame.depth;
        Add(ShellPieceKind::kOperator);
      }
    } else {
      // ; & | and their doubled forms.
      const bool doubled =
          i_ + 1 < s_.size() && s_[i_ + 1] == c && !UnitAt(i_ + 1);
      Add(ShellPieceKind::kOperator, doubled ? 2 : 1);
    }
  }

  // At '$' or '`', outside single quotes.
  void TakeExpansion(char c) {
    const std::string_view rest = s_.substr(i_);
    // Some shells read $'...' and $"..." with escapes of their own.
    const bool dollar_quote =
        frames_.back().place == ShellPlace::kOutside &&
        (rest.starts_with("$'") || rest.starts_with("$\""));
    if (c == '`' || rest.starts_with("$((") || dollar_quote) {
      // Its bytes are read roughly from here on, the construct's own too.
      unfollowed_ = true;
    } else if (rest.starts_with("$(")) {
      Add(ShellPieceKind::kSubstitution, 2);
      frames_.push_back({ShellPlace::kOutside, true});
      word_start_ = true;
    } else if (rest.starts_with("${")) {
      const std::size_t name = RunOf(i_ + 2, [](char d) {
        return std::isalnum(static_cast<unsigned char>(d)) || d == '_';
      });
      const std::size_t close = i_ + 2 + name;
      if (name == 0 || close >= s_.size() || s_[close] != '}') {
        unfollowed_ = true;
        return;
      }
      Add(ShellPieceKind::kParameter, name + 3);
    } else {
      TakeParameter();
    }
  }

  // At '$' followed by neither '(' nor '{'.
  void TakeParameter() {
    const std::size_t next = i_ + 1;
    if (next >= s_.size() || UnitAt(next)) {
      Add(ShellPieceKind::kText);
    } else if (IsShellNameCharacter(s_[next], true)) {
      Add(ShellPieceKind::kParameter, 1 + RunOf(next, [](char d) {
                                        return IsShellNameCharacter(d, false);
                                      }));
    } else if (IsShellSpecialParameter(s_[next])) {
      Add(ShellPieceKind::kParameter, 2);
    } else if (s_[next] == '$' && !UnitAt(next + 1)) {
      // $$: the second '$' is read anew, as it may begin "$(". In front of
      // the inserted text it is a plain '$', and this one stands alone.
      Add(ShellPieceKind::kParameter);
    } else {
      Add(ShellPieceKind::kText);  // a '$' that stands for itself
    }
  }

  void TakeUnit() {
    Add(ShellPieceKind::kUnit, unit_.size());
    word_start_ = false;
    behind_quote_ = false;
    rough_.TakeInserted();
    TakePathRest();
  }

  // The rest of a path word, its backslashes separators. Where the word
  // began outside quotes, double quotes met on the way open and close
  // stretches of it; where it began inside quotes, their closing one ends
  // it.
  void TakePathRest() {
    const std::size_t start_frames = frames_.size();
    while (i_ < s_.size() && !UnitAt(i_)) {
      const char c = s_[i_];
      if (c == '\\') {
        Add(ShellPieceKind::kPathSeparator);
        continue;
      }
      if (comment_) {
        if (IsShellBlank(c)) return;
        Add(ShellPieceKind::kText);
        continue;
      }
      if (c == '$' || c == '`') return;
      // Behind what it does not follow, the reader takes the word as if
      // it stood outside quotes.
      const ShellPlace place =
          unfollowed_ ? ShellPlace::kOutside : frames_.back().place;
      if (place == ShellPlace::kSingle) {
        if (c == '\'') return;
        Add(ShellPieceKind::kText);
      } else if (place == ShellPlace::kDouble) {
        if (c != '"') {
          Add(ShellPieceKind::kText);
        } else if (frames_.size() == start_frames) {
          return;
        } else {
          Add(ShellPieceKind::kQuote);
          frames_.pop_back();
        }
      } else if (EndsShellWord(c) || c == '\'' || (c == '"' && unfollowed_)) {
        return;
      } else if (c == '"') {
        frames_.push_back({ShellPlace::kDouble});
        Add(ShellPieceKind::kQuote);
      } else {
        // Behind what it does not follow, a brace here still counts.
        if (unfollowed_) rough_.Separates(c, Before());
        Add(ShellPieceKind::kText);
      }
    }
  }

  // Behind a construct the reader does not follow: the bytes as they
  // stand, blanks and operators apart only outside every quote and bracket.
  void ReadRoughly(char c) {
    if (!rough_.Separates(c, Before())) {
      Add(ShellPieceKind::kText);
    } else if (IsShellBlank(c)) {
      Add(ShellPieceKind::kBlank);
    } else if (c == '<' || c == '>') {
      Add(ShellPieceKind::kRedirection, RedirectionAt(i_));
    } else {
      const bool doubled =
          c != ')' && i_ + 1 < s_.size() && s_[i_ + 1] == c && !UnitAt(i_ + 1);
      Add(ShellPieceKind::kOperator, doubled ? 2 : 1);
    }
  }

  char Before() const { return i_ > 0 ? s_[i_ - 1] : '\0'; }

  ShellOpen OpenAtEnd() const {
    // A comment inside $(...) takes its ')' along.
    if (comment_) {
      return frames_.size() > 1 ? ShellOpen::kSubstitution
                                : ShellOpen::kNothing;
    }
    if (unfollowed_) {
      return rough_.Open() ? ShellOpen::kUnfollowed : ShellOpen::kNothing;
    }
    switch (frames_.back().place) {
      case ShellPlace::kSingle:
        return ShellOpen::kSingleQuote;
      case ShellPlace::kDouble:
        return ShellOpen::kDoubleQuote;
      default:
        return frames_.size() > 1 ? ShellOpen::kSubstitution
                                  : ShellOpen::kNothing;
    }
  }

  std::string_view s_;
  std::string_view unit_;
  std::size_t i_ = 0;
  std::vector<Frame> frames_;
  std::vector<ShellPiece> pieces_;
  ShellRough rough_;
  bool word_start_ = true;
  bool behind_quote_ = false;  // directly behind an opening double quote
  bool comment_ = false;       // the rest of the line is a comment
  bool unfollowed_ = false;    // from here on the shell's place is unknown
};

}  // namespace

ShellReading ReadShellLine(std::string_view line, std::string_view unit) {
  return ShellReader(line, unit).Run();
}
