// The PC keyboard's scan codes: the key strings that the program's keys
// arrive as on every platform. A key without a character is the byte 0 and
// its scan code; which code a key gives depends on the modifiers held, by
// one rule for the terminal's sequences and the Windows console's events.
#pragma once

#include "core/text.h"

// A key without a character and its PC scan codes: plain, with Shift, with
// Ctrl and with Alt. The PC keyboard gives the navigation keys with Shift
// their plain codes; 0 where it gives no key.
struct PcKey {
  unsigned char plain;
  unsigned char shift;
  unsigned char control;
  unsigned char alt;
};

inline constexpr PcKey kF1{0x3B, 0x54, 0x5E, 0x68};
inline constexpr PcKey kF2{0x3C, 0x55, 0x5F, 0x69};
inline constexpr PcKey kF3{0x3D, 0x56, 0x60, 0x6A};
inline constexpr PcKey kF4{0x3E, 0x57, 0x61, 0x6B};
inline constexpr PcKey kF5{0x3F, 0x58, 0x62, 0x6C};
inline constexpr PcKey kF6{0x40, 0x59, 0x63, 0x6D};
inline constexpr PcKey kF7{0x41, 0x5A, 0x64, 0x6E};
inline constexpr PcKey kF8{0x42, 0x5B, 0x65, 0x6F};
inline constexpr PcKey kF9{0x43, 0x5C, 0x66, 0x70};
inline constexpr PcKey kF10{0x44, 0x5D, 0x67, 0x71};
inline constexpr PcKey kF11{0x85, 0x87, 0x89, 0x8B};
inline constexpr PcKey kF12{0x86, 0x88, 0x8A, 0x8C};
inline constexpr PcKey kUp{0x48, 0x48, 0x8D, 0x98};
inline constexpr PcKey kDown{0x50, 0x50, 0x91, 0xA0};
inline constexpr PcKey kLeft{0x4B, 0x4B, 0x73, 0x9B};
inline constexpr PcKey kRight{0x4D, 0x4D, 0x74, 0x9D};
inline constexpr PcKey kHome{0x47, 0x47, 0x77, 0x97};
inline constexpr PcKey kEnd{0x4F, 0x4F, 0x75, 0x9F};
inline constexpr PcKey kPageUp{0x49, 0x49, 0x84, 0x99};
inline constexpr PcKey kPageDown{0x51, 0x51, 0x76, 0xA1};
inline constexpr PcKey kInsert{0x52, 0x52, 0x92, 0xA2};
inline constexpr PcKey kDelete{0x53, 0x53, 0x93, 0xA3};
inline constexpr PcKey kBegin{0x4C, 0x4C, 0x8F, 0x00};  // keypad 5
inline constexpr PcKey kBackTab{0x0F, 0x0F, 0x94, 0xA5};

// The scan code of Ctrl+2, the NUL key of the PC.
inline constexpr unsigned char kNulScanCode = 0x03;

// Modifier bits of a key, numbered as the xterm family numbers them (its
// modifier parameter minus one).
inline constexpr int kShiftHeld = 1;
inline constexpr int kAltHeld = 2;
inline constexpr int kControlHeld = 4;

// The key string of scan code |code|: 0 and the code for a code that the PC
// reports as a key; empty for any other.
Text ScanCodeKey(unsigned char code);

// The key string of |key| with the |modifiers| held: Alt before Ctrl before
// Shift, as the PC keyboard decides; empty where the PC gives no key.
Text KeyWithModifiers(const PcKey& key, int modifiers);

// Alt with a character key: the scan code of its place on a US keyboard
// (letters either case, digits, '-' and '='); empty for other characters.
Text AltCharacterKey(unsigned char byte);
