#include "core/line_reader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFileMark = '\x1A';
// What an editor that saves UTF-8 may put before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The same mark in UTF-16, little-endian (what Windows calls "Unicode") and
// big-endian.
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
// The UTF-16 bytes taken from the source at a time: their UTF-8 form is at
// most half as long again.
constexpr std::size_t kUtf16ChunkSize = 1024;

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
  const std::string_view first(buffer_.data(), end_);
  if (first.starts_with(kByteOrderMark)) {
    next_ = kByteOrderMark.size();
  } else if (first.starts_with(kUtf16LittleEndianMark) ||
             first.starts_with(kUtf16BigEndianMark)) {
    utf16_.emplace(/*big_endian=*/first.starts_with(kUtf16BigEndianMark));
    utf16_->Feed(first.substr(kUtf16LittleEndianMark.size()), decoded_);
    if (source_ended_) utf16_->Finish(decoded_);
    next_ = end_ = 0;
  }
}

std::size_t LineReader::ReadText(char* out, std::size_t size) {
  if (!utf16_) return source_ended_ ? 0 : source_(out, size);
  std::array<char, kUtf16ChunkSize> raw;
  while (decoded_next_ == decoded_.size() && !source_ended_) {
    decoded_.clear();
    decoded_next_ = 0;
    const std::size_t got = source_(raw.data(), raw.size());
    if (got == 0) {
      source_ended_ = true;
      utf16_->Finish(decoded_);
    } else {
      utf16_->Feed(std::string_view(raw.data(), got), decoded_);
    }
  }
  const std::size_t count = std::min(size, decoded_.size() - decoded_next_);
  decoded_.copy(out, count, decoded_next_);
  decoded_next_ += count;
  return count;
}

std::optional<char> LineReader::Peek() {
  if (ended_) return std::nullopt;
  if (!started_) SkipByteOrderMark();
  if (next_ == end_) {
    next_ = 0;
    end_ = ReadText(buffer_.data(), buffer_.size());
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

std::optional<Text> LineReader::ReadLine(std::size_t* length) {
  Text line;
  std::size_t count = 0;
  char last = 0;
  for (std::optional<char> byte = Peek(); byte; byte = Peek()) {
    ++next_;
    // A CR right behind a stored LF is an ordinary byte too.
    const bool after_line_feed = count > 0 && last == kLineFeed;
    if (*byte == kCarriageReturn && !after_line_feed) {
      if (Peek() == kLineFeed) ++next_;
      break;
    }
    if (*byte == '\0') continue;
    if (count == kMaxTextLength && length == nullptr) return std::nullopt;
    ++count;
    last = *byte;
    if (count <= kMaxTextLength) line.push_back(*byte);
  }
  if (length != nullptr) *length = count;
  if (count > kMaxTextLength) return std::nullopt;
  return line;
}
