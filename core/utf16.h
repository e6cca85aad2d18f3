// UTF-16 text, as older Windows editors save a "Unicode" file, turned into
// UTF-8 as it arrives. Pure code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decodes UTF-16 bytes of one byte order, in pieces of any size. A surrogate
// without its partner becomes U+FFFD, the replacement character. An odd
// byte left at the end is no character and is dropped: a file cut there
// (or saved with a stray byte) would otherwise end in one more entry.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool big_endian) : big_endian_(big_endian) {}

  // Appends the UTF-8 form of the code units completed by |bytes| to |out|.
  void Feed(std::string_view bytes, std::string& out);

  // The input has ended: appends what an unfinished unit or pair leaves.
  void Finish(std::string& out);

 private:
  void TakeUnit(char16_t unit, std::string& out);

  bool big_endian_;
  int odd_byte_ = -1;            // the first byte of a unit, -1 for none
  char16_t high_surrogate_ = 0;  // awaiting its low surrogate, 0 for none
};
