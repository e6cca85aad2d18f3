#include "core/line_reader.h"

#include <string_view>

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFileMark = '\x1A';
// What an editor that saves UTF-8 may put before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void LineReader::SkipByteOrderMark() {
  started_ = true;
  // Reads may come short: the mark is only told apart with all three bytes.
  while (end_ < kByteOrderMark.size()) {
    const std::size_t got =
        source_(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) {
      source_ended_ = true;
      break;
    }
    end_ += got;
  }
  if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
    next_ = kByteOrderMark.size();
  }
}

std::optional<char> LineReader::Peek() {
  if (ended_) return std::nullopt;
  if (!started_) SkipByteOrderMark();
  if (next_ == end_) {
    next_ = 0;
    end_ = source_ended_ ? 0 : source_(buffer_.data(), buffer_.size());
    if (end_ == 0) {
      ended_ = true;
      return std::nullopt;
    }
  }
  if (buffer_[next_] == kEndOfFileMark) {
    // Nothing behind the mark belongs to the file.
    ended_ = true;
    return std::nullopt;
  }
  return buffer_[next_];
}

bool LineReader::AtEnd() { return !Peek().has_value(); }

std::optional<Text> LineReader::ReadLine() {
  Text line;
  for (std::optional<char> byte = Peek(); byte; byte = Peek()) {
    ++next_;
    // A CR right behind a stored LF is an ordinary byte too.
    const bool after_line_feed = !line.empty() && line.back() == kLineFeed;
    if (*byte == kCarriageReturn && !after_line_feed) {
      if (Peek() == kLineFeed) ++next_;
      return line;
    }
    if (*byte == '\0') continue;
    if (line.size() == kMaxTextLength) return std::nullopt;
    line.push_back(*byte);
  }
  return line;
}
