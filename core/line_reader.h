// The byte rules of the list file, apart from where the bytes come from:
// lines ended by CR (with one LF behind it), LF inside a line kept, zero
// bytes dropped, the file ended by its physical end or its first Ctrl-Z.
// A UTF-8 byte order mark at the very start belongs to no line; a file that
// begins with the UTF-16 byte order mark (FF FE or FE FF) is read as UTF-16
// and its lines then follow the same rules in UTF-8.
// Pure code; the platform's file layer supplies the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/text.h"
#include "core/utf16.h"

// Fills |buffer| with up to |size| bytes of the file and returns how many;
// 0 at the physical end. Reports its own failures.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

class LineReader {
 public:
  explicit LineReader(ByteSource source) : source_(std::move(source)) {}

  // True when no further byte can be read: the physical end, or a Ctrl-Z
  // next or met before. Consumes nothing.
  bool AtEnd();

  // The next line without its line end; nothing when it would hold more
  // than kMaxTextLength bytes. With |length|, such a line is read to its
  // end, and |length| tells how many bytes it holds (any line's).
  std::optional<Text> ReadLine(std::size_t* length = nullptr);

 private:
  static constexpr std::size_t kBufferSize = 4096;

  // The next byte without taking it; nothing at the end of the file.
  std::optional<char> Peek();
  // Reads the first bytes and steps over a byte order mark among them.
  void SkipByteOrderMark();
  // Up to |size| bytes of the file's text into |out|, in UTF-8 for a UTF-16
  // file; 0 at its end.
  std::size_t ReadText(char* out, std::size_t size);

  ByteSource source_;
  std::array<char, kBufferSize> buffer_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool started_ = false;       // the first bytes have been looked at
  bool source_ended_ = false;  // the source has reported the physical end
  // Set for a UTF-16 file; |decoded| holds what it gave and was not yet
  // taken into |buffer_|.
  std::optional<Utf16Decoder> utf16_;
  std::string decoded_;
  std::size_t decoded_next_ = 0;
};
