// What the terminal description (terminfo) says where terminals differ in
// ways that change what the screen shows or which keys arrive.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/terminal_glyphs.h"

struct TerminalDescription {
  bool found = false;  // TERM names an entry of the database
  // Erasing fills with the current background colour ("bce"). Without an
  // entry nobody vouches for it, so the blanks have to be written.
  bool erase_fills_background = false;
  std::string keypad_on;   // "smkx": keys send the entry's strings
  std::string keypad_off;  // "rmkx"
  // The entry's key strings, each with its terminfo capability name
  // ("knp", "kpp", "kf5", ...), in keypad-transmit mode.
  std::vector<std::pair<std::string, std::string>> keys;
  // The alternate character set, for the line characters outside a UTF-8
  // locale: "acsc", "smacs", "rmacs", "enacs".
  LineSet line_set;
};

// Reads the entry of $TERM. Never fails: no entry gives |found| false.
TerminalDescription ReadTerminalDescription();
