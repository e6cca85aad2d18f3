/*
 * Checks how one console key event becomes the text that a key reader receives. A key with a
 * character gives its code page 437 byte, a key without one gives a scan code, and a lone modifier
 * or a release gives nothing. Key builds the events, and the table compares KeyOfEvent's result
 * for each with the expected text.
 */
#include "core/console_keys.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/key_strings.h"

namespace {

// Leaves key_down at its default, which the table relies on to mean a press.
ConsoleKeyEvent Key(std::uint16_t virtual_key, std::uint16_t scan_code,
                    char32_t character = 0, std::uint32_t control_keys = 0) {
  ConsoleKeyEvent event;
  event.virtual_key = virtual_key;
  event.scan_code = scan_code;
  event.character = character;
  event.control_keys = control_keys;
  return event;
}

const Text kNone;

struct Case {
  const char* name;
  ConsoleKeyEvent event;
  Text expected;
};

// Modifiers change the scan code of a function key: F5 is 0x3F, and Shift, Ctrl and Alt turn it
// into 0x58, 0x62 and 0x6C. Right Alt together with left Ctrl is AltGr, so its character counts,
// while Alt+A drops the character for the scan code.
TEST(KeyOfEvent, TableOfKeys) {
  // clang-format off
  const Case kCases[] = {
      {"Page Down", Key(0x22, 0x51), Scan(0x51)},
      {"Page Up", Key(0x21, 0x49), Scan(0x49)},
      {"F5", Key(0x74, 0x3F), Scan(0x3F)},
      {"Shift+F5", Key(0x74, 0x3F, 0, kShiftPressed), Scan(0x58)},
      {"Ctrl+F5", Key(0x74, 0x3F, 0, kLeftCtrlPressed), Scan(0x62)},
      {"Alt+F5", Key(0x74, 0x3F, 0, kRightAltPressed), Scan(0x6C)},
      {"F12", Key(0x7B, 0x58), Scan(0x86)},
      {"Page Down beside the keypad", Key(0x22, 0x51, 0, 0x0100), Scan(0x51)},
      {"Esc with its character", Key(0x1B, 0x01, 0x1B), Text(1, '\x1b')},
      {"Esc as Wine gives it", Key(0x1B, 0x01), Text(1, '\x1b')},
      {"full stop", Key(0xBE, 0x34, U'.'), Text(1, '.')},
      {"Ctrl+C", Key('C', 0x2E, 3, kLeftCtrlPressed), Text(1, '\x03')},
      {"umlaut", Key(0xDE, 0x28, U'ä'), Text(1, '\x84')},
      {"AltGr+Q", Key('Q', 0x10, U'@', kRightAltPressed | kLeftCtrlPressed),
       Text(1, '@')},
      {"Alt+A", Key('A', 0x1E, U'a', kLeftAltPressed), Scan(0x1E)},
      {"Shift+Tab", Key(0x09, 0x0F, U'\t', kShiftPressed), Scan(0x0F)},
      {"Ctrl+2", Key('2', 0x03, 0, kLeftCtrlPressed), Scan(0x03)},
      {"lone Shift", Key(0x10, 0x2A, 0, kShiftPressed), kNone},
      {"lone Ctrl", Key(0x11, 0x1D, 0, kLeftCtrlPressed), kNone},
      {"Windows key", Key(0x5B, 0x5B), kNone},
      {"Shift+Page Down gives plain Page Down", Key(0x22, 0x51, 0, kShiftPressed),
       Scan(0x51)},
      {"character outside code page 437", Key(0x45, 0x12, U'€'), kNone},
  };
  // clang-format on
  for (const Case& c : kCases) {
    EXPECT_EQ(KeyOfEvent(c.event), c.expected) << c.name;
  }
}

TEST(KeyOfEvent, KeyUpGivesNothing) {
  ConsoleKeyEvent event = Key(0x22, 0x51);
  event.key_down = false;
  EXPECT_EQ(KeyOfEvent(event), kNone);
  // Key returns a fresh event, so key_down has to be cleared again.
  event = Key(0xBE, 0x34, U'.');
  event.key_down = false;
  EXPECT_EQ(KeyOfEvent(event), kNone);
}

}  // namespace
