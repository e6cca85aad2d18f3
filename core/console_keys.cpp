#include "core/console_keys.h"

#include <optional>

#include "core/cp437.h"

namespace {

// PC scan codes of a key without a character: plain, with Shift, with Ctrl
// and with Alt; 0 where the PC gives no key.
struct PcKey {
  std::uint16_t virtual_key;
  unsigned char plain, shift, control, alt;
};

// The navigation keys give the same codes on the keypad and beside it.
constexpr PcKey kPcKeys[] = {
    {0x70, 0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x71, 0x3C, 0x55, 0x5F, 0x69},  {0x72, 0x3D, 0x56, 0x60, 0x6A},
    {0x73, 0x3E, 0x57, 0x61, 0x6B},  {0x74, 0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x75, 0x40, 0x59, 0x63, 0x6D},  {0x76, 0x41, 0x5A, 0x64, 0x6E},
    {0x77, 0x42, 0x5B, 0x65, 0x6F},  {0x78, 0x43, 0x5C, 0x66, 0x70},
    {0x79, 0x44, 0x5D, 0x67, 0x71},  // F10
    {0x7A, 0x85, 0x87, 0x89, 0x8B},  // F11
    {0x7B, 0x86, 0x88, 0x8A, 0x8C},  // F12
    {0x24, 0x47, 0x47, 0x77, 0x97},  // Home
    {0x26, 0x48, 0x48, 0x8D, 0x98},  // Up
    {0x21, 0x49, 0x49, 0x84, 0x99},  // Page Up
    {0x25, 0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x27, 0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x23, 0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x28, 0x50, 0x50, 0x91, 0xA0},  // Down
    {0x22, 0x51, 0x51, 0x76, 0xA1},  // Page Down
    {0x2D, 0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x2E, 0x53, 0x53, 0x93, 0xA3},  // Delete
};

constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkEscape = 0x1B;

// The scan codes that the PC reports for keys without a character.
bool IsReported(unsigned char code) {
  return code == 0x03 || code == 0x0F || (code >= 0x10 && code <= 0x19) ||
         (code >= 0x1E && code <= 0x26) || (code >= 0x2C && code <= 0x32) ||
         (code >= 0x3B && code <= 0x44) || (code >= 0x47 && code <= 0x49) ||
         code == 0x4B || code == 0x4D || (code >= 0x4F && code <= 0x8C);
}

Text ScanCodeKey(unsigned char code) {
  if (code == 0 || !IsReported(code)) return {};
  return Text{'\0', static_cast<char>(code)};
}

bool AltHeld(std::uint32_t keys) {
  return (keys & (kLeftAltPressed | kRightAltPressed)) != 0;
}
bool CtrlHeld(std::uint32_t keys) {
  return (keys & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
}

std::optional<PcKey> PcKeyOf(std::uint16_t virtual_key) {
  for (const PcKey& key : kPcKeys) {
    if (key.virtual_key == virtual_key) return key;
  }
  return std::nullopt;
}

}  // namespace

Text KeyOfEvent(const ConsoleKeyEvent& event) {
  if (!event.key_down) return {};
  const std::uint32_t keys = event.control_keys;
  if (const auto key = PcKeyOf(event.virtual_key)) {
    // Alt before Ctrl before Shift, as the PC keyboard decides.
    if (AltHeld(keys)) return ScanCodeKey(key->alt);
    if (CtrlHeld(keys)) return ScanCodeKey(key->control);
    if (keys & kShiftPressed) return ScanCodeKey(key->shift);
    return ScanCodeKey(key->plain);
  }
  // AltGr comes as Ctrl and Alt together and gives a character.
  const bool alt_alone = AltHeld(keys) && !CtrlHeld(keys);
  if (alt_alone && event.virtual_key >= 'A' && event.virtual_key <= 'Z') {
    return ScanCodeKey(static_cast<unsigned char>(event.scan_code));
  }
  if (event.virtual_key == kVkTab && (keys & kShiftPressed)) {
    return ScanCodeKey(0x0F);
  }
  // Wine's console gives Esc without its character.
  if (event.virtual_key == kVkEscape && !alt_alone) return Text(1, '\x1b');
  if (event.character == 0) {
    // Ctrl+2 is the NUL key of the PC.
    if (CtrlHeld(keys) && event.virtual_key == '2') return ScanCodeKey(0x03);
    return {};  // lone modifiers and keys the PC does not know
  }
  const std::optional<unsigned char> byte = Cp437ByteOf(event.character);
  if (!byte) return {};
  return Text(1, static_cast<char>(*byte));
}
