#include "core/console_keys.h"

#include <optional>

#include "core/cp437.h"
#include "core/pc_keys.h"

namespace {

// A key without a character by its virtual-key code.
struct VirtualKey {
  std::uint16_t virtual_key;
  PcKey key;
};

// The navigation keys give the same codes on the keypad and beside it.
constexpr VirtualKey kVirtualKeys[] = {
    {0x70, kF1},     {0x71, kF2},     {0x72, kF3},     {0x73, kF4},
    {0x74, kF5},     {0x75, kF6},     {0x76, kF7},     {0x77, kF8},
    {0x78, kF9},     {0x79, kF10},    {0x7A, kF11},    {0x7B, kF12},
    {0x24, kHome},   {0x26, kUp},     {0x21, kPageUp}, {0x25, kLeft},
    {0x27, kRight},  {0x23, kEnd},    {0x28, kDown},   {0x22, kPageDown},
    {0x2D, kInsert}, {0x2E, kDelete},
};

constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkEscape = 0x1B;

bool AltHeld(std::uint32_t keys) {
  return (keys & (kLeftAltPressed | kRightAltPressed)) != 0;
}
bool CtrlHeld(std::uint32_t keys) {
  return (keys & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
}

// The modifier bits of the PC keys held in |keys|.
int ModifiersHeld(std::uint32_t keys) {
  int modifiers = 0;
  if (AltHeld(keys)) modifiers |= kAltHeld;
  if (CtrlHeld(keys)) modifiers |= kControlHeld;
  if (keys & kShiftPressed) modifiers |= kShiftHeld;
  return modifiers;
}

std::optional<PcKey> PcKeyOf(std::uint16_t virtual_key) {
  for (const VirtualKey& key : kVirtualKeys) {
    if (key.virtual_key == virtual_key) return key.key;
  }
  return std::nullopt;
}

}  // namespace

Text KeyOfEvent(const ConsoleKeyEvent& event) {
  if (!event.key_down) return {};
  const std::uint32_t keys = event.control_keys;
  if (const auto key = PcKeyOf(event.virtual_key)) {
    return KeyWithModifiers(*key, ModifiersHeld(keys));
  }
  // AltGr comes as Ctrl and Alt together and gives a character.
  const bool alt_alone = AltHeld(keys) && !CtrlHeld(keys);
  if (alt_alone && event.virtual_key >= 'A' && event.virtual_key <= 'Z') {
    return ScanCodeKey(static_cast<unsigned char>(event.scan_code));
  }
  if (event.virtual_key == kVkTab && (keys & kShiftPressed)) {
    return ScanCodeKey(kBackTab.plain);
  }
  // Wine's console gives Esc without its character.
  if (event.virtual_key == kVkEscape && !alt_alone) return Text(1, '\x1b');
  if (event.character == 0) {
    // Ctrl+2 is the NUL key of the PC.
    if (CtrlHeld(keys) && event.virtual_key == '2') {
      return ScanCodeKey(kNulScanCode);
    }
    return {};  // lone modifiers and keys the PC does not know
  }
  const std::optional<unsigned char> byte = Cp437ByteOf(event.character);
  if (!byte) return {};
  return Text(1, static_cast<char>(*byte));
}
