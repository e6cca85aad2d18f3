// UTF-8, the host's encoding: one character decoded at the start of a byte
// string, and a code point encoded. The list reader, the code page's own
// literals and the key decoder all read characters through this one decoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the bytes at the start of a string hold.
enum class Utf8Kind {
  kCharacter,  // a well-formed character of |length| bytes
  kMalformed,  // no character: |length| bytes are no part of one
  kCut,        // the start of a character that the |length| bytes end in
};

struct Utf8Character {
  Utf8Kind kind;
  std::size_t length;
  char32_t code_point;  // for kCharacter only, else 0
};

// Decodes the character at the start of |bytes|, which are not empty. Well
// formed means the shortest form of a code point up to U+10FFFF that is no
// surrogate. A byte that cannot begin a character is malformed alone (length
// 1); a character broken by a byte that cannot continue it is malformed up
// to that byte, which may begin the next; an overlong form, a surrogate or a
// value past U+10FFFF is malformed in its whole length.
Utf8Character DecodeUtf8Character(std::string_view bytes);

// Appends the UTF-8 form of |code_point| to |out|; a surrogate or a value
// past U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t code_point);
