// Terminal input bytes to key strings with PC scan codes. Pure code with no
// I/O: the POSIX terminal feeds it what it reads and tells it when the wait
// for the rest of an escape sequence has run out.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"

// How long a lone ESC waits for a following byte before it counts as Esc.
inline constexpr int kEscapeTimeoutMilliseconds = 25;

struct KeyDecoder {
  std::string pending;  // bytes of an unfinished sequence or UTF-8 character
  // The terminal's own key strings and their key strings, tried before the
  // built-in tables.
  std::vector<std::pair<std::string, Text>> entry_keys;
};

// Teaches |decoder| the key strings of the terminal's description: pairs of
// terminfo capability name ("knp", "kf5", "kLFT", ...) and the string the key
// sends. Page Up and Down, F1 to F12, the arrows, Home, End, Insert, Delete
// and their shifted forms then mean for this terminal what its entry says,
// also where the built-in tables read that string as another key. Strings
// that do not begin with ESC are characters too and stay characters. The
// shifted F keys (kf13 to kf24) fill in only strings the tables do not know,
// since terminals of the VT220 family number their keys on from F13.
void LearnTerminalKeys(
    KeyDecoder& decoder,
    const std::vector<std::pair<std::string, std::string>>& keys);

// Feeds |bytes| and appends every completed key string to |keys|, oldest
// first. Unknown escape sequences are taken whole and yield no key.
void FeedBytes(KeyDecoder& decoder, std::string_view bytes,
               std::deque<Text>& keys);

// True while bytes wait that only the timeout can finish.
bool AwaitsTimeout(const KeyDecoder& decoder);

// The timeout ran out: a lone ESC becomes the key 27, an unfinished
// sequence is dropped.
void ExpireTimeout(KeyDecoder& decoder, std::deque<Text>& keys);
