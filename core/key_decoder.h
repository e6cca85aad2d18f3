// Terminal input bytes to key strings with PC scan codes: the escape
// sequences of the terminal families, and characters in UTF-8. Pure code
// with no I/O: the POSIX terminal feeds it what it reads and tells it when
// the wait for the rest of an escape sequence has run out. The codes come
// from pc_keys.h, the characters through utf8.h, and the key strings that
// a terminal's description names are taught to it by terminal_keys.h.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/key_queue.h"
#include "core/text.h"

// How long a lone ESC waits for a following byte before it counts as Esc.
inline constexpr int kEscapeTimeoutMilliseconds = 25;

struct KeyDecoder {
  std::string pending;  // bytes of an unfinished sequence or UTF-8 character
  // The terminal's own key strings and their key strings, tried before the
  // built-in tables (see terminal_keys.h).
  std::vector<std::pair<std::string, Text>> entry_keys;
};

// Feeds |bytes| and appends every completed key string to |keys|, oldest
// first. Unknown escape sequences are taken whole and yield no key.
void FeedBytes(KeyDecoder& decoder, std::string_view bytes, KeyQueue& keys);

// True while bytes wait that only the timeout can finish.
bool AwaitsTimeout(const KeyDecoder& decoder);

// The timeout ran out: a lone ESC becomes the key 27, an unfinished
// sequence is dropped.
void ExpireTimeout(KeyDecoder& decoder, KeyQueue& keys);
