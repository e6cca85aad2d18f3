// Key strings in tests: a key without a character as the byte 0 and its PC
// scan code, and the keys a presenter sends, written out rather than taken
// from the code under test.
#pragma once

#include "core/text.h"

// The two-byte key string of a key without a character.
inline Text Scan(unsigned char code) {
  Text key(1, '\0');
  key.push_back(static_cast<char>(code));
  return key;
}

inline const Text kEsc(1, '\x1b');
inline const Text kPageDown = Scan(0x51);
inline const Text kPageUp = Scan(0x49);
inline const Text kF5 = Scan(0x3F);
