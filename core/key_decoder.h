// Terminal input bytes to key strings with PC scan codes: the escape
// sequences of the terminal families, and characters in UTF-8. Pure code
// with no I/O and no clock: the POSIX terminal feeds it what it reads with
// the time it read it, and tells it the time while it waits. The codes come
// from pc_keys.h, the characters through utf8.h, and the key strings that
// a terminal's description names are taught to it by terminal_keys.h. What
// a finished sequence means is read in key_decoder_sequences.cpp and, for
// the keys named by their code point, key_decoder_code_points.cpp.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/key_queue.h"
#include "core/text.h"

// The time a byte was read; the decoder only compares such times.
using KeyTime = std::chrono::steady_clock::time_point;

// How far apart the bytes of one key sequence may arrive: a serial console
// or a slow remote link delivers a key's bytes tens of milliseconds apart.
// A lone ESC is the Esc key once this long has passed since the last byte,
// so a presenter's Esc is still answered well within a fifth of a second.
inline constexpr std::chrono::milliseconds kKeyByteGap{100};

struct KeyDecoder {
  std::string pending;  // bytes of an unfinished sequence or UTF-8 character
  KeyTime last_byte{};  // when the newest of |pending| was read
  // The terminal's own key strings and their key strings, tried before the
  // built-in tables (see terminal_keys.h).
  std::vector<std::pair<std::string, Text>> entry_keys;
};

// Feeds |bytes|, read at |now|, and appends every completed key string to
// |keys|, oldest first. Unknown escape sequences are taken whole and yield
// no key. ESC before another ESC is the Esc key (a terminal multiplexer
// merges Esc with the key after it); ESC before any other character is Alt
// with that character.
void FeedBytes(KeyDecoder& decoder, std::string_view bytes, KeyTime now,
               KeyQueue& keys);

// When the bytes waiting count as finished unless more arrive: a lone ESC
// then becomes Esc. Nothing while no byte waits.
std::optional<KeyTime> KeyDeadline(const KeyDecoder& decoder);

// Tells the decoder the time. From the deadline on, a lone ESC becomes the
// key 27, the start of a longer string of the terminal is read without the
// rest, and an unfinished sequence is dropped.
void PassTime(KeyDecoder& decoder, KeyTime now, KeyQueue& keys);
