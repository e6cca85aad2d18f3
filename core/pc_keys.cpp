/*
 * Turns keys and held modifiers into strings of 0 and a scan code; every path ends in ScanCodeKey,
 * whose filter makes unreported codes the empty string.
 */
#include "core/pc_keys.h"

#include <cstddef>
#include <string_view>

namespace {

// The scan codes the PC keyboard reports as keys; others yield no key.
bool IsReportedScanCode(unsigned char code) {
  // The last range ends at 0x8C, Alt+F12, so Ctrl+Up (0x8D) and Alt+Up (0x98) yield no key.
  return code == 0x03 || code == 0x0F || (code >= 0x10 && code <= 0x19) ||
         (code >= 0x1E && code <= 0x26) || (code >= 0x2C && code <= 0x32) ||
         (code >= 0x3B && code <= 0x44) || (code >= 0x47 && code <= 0x49) ||
         code == 0x4B || code == 0x4D || (code >= 0x4F && code <= 0x8C);
}

}  // namespace

Text ScanCodeKey(unsigned char code) {
  if (!IsReportedScanCode(code)) return {};
  Text key(1, '\0');
  key.push_back(static_cast<char>(code));
  return key;
}

Text KeyWithModifiers(const PcKey& key, int modifiers) {
  // The first match decides alone, with no fallback: Alt with kBegin is 0x00, hence no key.
  if (modifiers & kAltHeld) return ScanCodeKey(key.alt);
  if (modifiers & kControlHeld) return ScanCodeKey(key.control);
  if (modifiers & kShiftHeld) return ScanCodeKey(key.shift);
  return ScanCodeKey(key.plain);
}

Text AltCharacterKey(unsigned char byte) {
  static constexpr std::string_view kLetterRows[] = {"qwertyuiop", "asdfghjkl",
                                                     "zxcvbnm"};
  static constexpr unsigned char kRowStarts[] = {0x10, 0x1E, 0x2C};
  if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + 32);
  for (int row = 0; row < 3; ++row) {
    const std::size_t place = kLetterRows[row].find(static_cast<char>(byte));
    if (place != std::string_view::npos) {
      // Codes run consecutively along a row: 's' is at place 1, giving 0x1E + 1 = 0x1F.
      return ScanCodeKey(static_cast<unsigned char>(kRowStarts[row] + place));
    }
  }
  if (byte >= '1' && byte <= '9') {
    return ScanCodeKey(static_cast<unsigned char>(0x78 + (byte - '1')));
  }
  // '0' precedes '1' in ASCII, but its code follows that of '9', 0x80.
  if (byte == '0') return ScanCodeKey(0x81);
  if (byte == '-') return ScanCodeKey(0x82);
  if (byte == '=') return ScanCodeKey(0x83);
  return {};
}
