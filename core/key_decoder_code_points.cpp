// Keys that a sequence names by their code point: the kitty protocol's
// CSI u form with its keypad, and xterm's modifyOtherKeys (see
// key_decoder_sequences.h).
#include <optional>
#include <string_view>

#include "core/cp437.h"
#include "core/key_decoder_sequences.h"
#include "core/pc_keys.h"

namespace {

// The kitty protocol names the keypad's keys by code points of its own; the
// keypad gives the PC's characters and navigation keys.
constexpr char32_t kKeypadFirst = 57399;  // KP_0
constexpr char32_t kKeypadLeft = 57417;
constexpr char32_t kKeypadLast = 57427;  // KP_BEGIN
// Code points the protocol keeps for keys without a character (F13 and
// up, the keypad, media keys, modifier keys pressed alone).
constexpr char32_t kPrivateUseFirst = 0xE000;
constexpr char32_t kPrivateUseLast = 0xF8FF;

Text KeypadKey(char32_t code_point, int modifiers) {
  static constexpr std::string_view kCharacters = "0123456789./*-+\r=,";
  static constexpr PcKey kNavigation[] = {kLeft,   kRight,    kUp,   kDown,
                                          kPageUp, kPageDown, kHome, kEnd,
                                          kInsert, kDelete,   kBegin};
  if (code_point >= kKeypadLeft) {
    return KeyOf(kNavigation[code_point - kKeypadLeft], modifiers);
  }
  if (modifiers != 0) return {};
  return Text(1, kCharacters[code_point - kKeypadFirst]);
}

}  // namespace

Text CodePointKey(char32_t code_point, char32_t shifted, int modifiers) {
  if (code_point >= kKeypadFirst && code_point <= kKeypadLast) {
    return KeypadKey(code_point, modifiers);
  }
  const bool private_use =
      code_point >= kPrivateUseFirst && code_point <= kPrivateUseLast;
  if (code_point == 0 || private_use || (modifiers & ~kPcModifiers)) {
    return {};
  }
  if (code_point == '\t' && (modifiers & kShiftHeld)) {
    return KeyOf(kBackTab, modifiers & ~kShiftHeld);
  }
  const bool letter = (code_point >= 'a' && code_point <= 'z') ||
                      (code_point >= 'A' && code_point <= 'Z');
  const bool printable = code_point >= ' ' && code_point != 0x7F;
  if ((modifiers & kShiftHeld) && printable) {
    if (shifted != 0) {
      code_point = shifted;
    } else if (letter) {
      code_point &= ~0x20u;  // the capital
    } else {
      return {};  // Shift with '.' is another key, which the layout names
    }
  }
  if (modifiers & kAltHeld) {
    return code_point < 0x80
               ? AltCharacterKey(static_cast<unsigned char>(code_point))
               : Text();
  }
  if (modifiers & kControlHeld) {
    // Ctrl with a letter is its control character (Ctrl+C the key 3).
    if (!letter) return {};
    return Text(1, static_cast<char>(code_point & 0x1F));
  }
  const std::optional<unsigned char> byte = Cp437ByteOf(code_point);
  if (!byte) return {};
  return SingleByteKey(*byte);
}

Text CodePointSequenceKey(const Fields& fields) {
  const std::optional<Modifiers> modifiers = ModifiersAt(fields, 1);
  if (!modifiers || modifiers->release) return {};
  return CodePointKey(static_cast<char32_t>(fields[0][0]),
                      static_cast<char32_t>(FieldAt(fields, 0, 1, 0)),
                      modifiers->bits);
}
