// Console key events of Windows to key strings with PC scan codes. Pure code
// without <windows.h>, so that it can be tested alone.
#pragma once

#include <cstdint>

#include "core/text.h"

// What the program needs of a KEY_EVENT_RECORD.
struct ConsoleKeyEvent {
  bool key_down = true;
  std::uint16_t virtual_key = 0;   // VK_ code
  std::uint16_t scan_code = 0;     // the keyboard's make code
  char32_t character = 0;          // 0 for a key without a character
  std::uint32_t control_keys = 0;  // dwControlKeyState
};

// Bits of dwControlKeyState, as <windows.h> defines them.
inline constexpr std::uint32_t kRightAltPressed = 0x0001;
inline constexpr std::uint32_t kLeftAltPressed = 0x0002;
inline constexpr std::uint32_t kRightCtrlPressed = 0x0004;
inline constexpr std::uint32_t kLeftCtrlPressed = 0x0008;
inline constexpr std::uint32_t kShiftPressed = 0x0010;

// The key string of |event|: its code page 437 character, or 0 and the PC
// scan code for a key without one; empty for a key-up event, a lone
// modifier key, a character code page 437 lacks and a key that gives no key
// on a PC.
Text KeyOfEvent(const ConsoleKeyEvent& event);
