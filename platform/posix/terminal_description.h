// What the terminal description (terminfo) says where terminals differ in
// ways that change what the screen shows or which keys arrive, and the
// entry itself, found where ncurses finds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/compiled_terminfo.h"
#include "core/terminal_glyphs.h"

struct TerminalDescription {
  bool found = false;  // TERM names a usable entry of the database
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

// Reads the entry of $TERM. Never fails and never waits: without a usable
// entry (none, damaged, a FIFO or a device in its place) |found| is false
// and everything else empty, so the built-in defaults serve.
TerminalDescription ReadTerminalDescription();

// The entry of terminal |name| from the first place of ncurses' search
// that holds a usable one: $TERMINFO, ~/.terminfo, the directories of
// $TERMINFO_DIRS, then the system's. Only regular files of at most
// kMaxCompiledTerminfoSize bytes are read; anything else counts as absent.
std::optional<CompiledTerminfo> FindTerminfoEntry(std::string_view name);

// A string capability of |entry| by its terminfo name ("knp", "acsc", or
// an extended one such as "kDN5"); empty when the entry lacks it.
std::string EntryString(const CompiledTerminfo& entry, std::string_view name);

// A boolean capability of |entry| by its terminfo name ("bce").
bool EntryFlag(const CompiledTerminfo& entry, std::string_view name);
