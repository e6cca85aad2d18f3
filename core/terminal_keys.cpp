#include "core/terminal_keys.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "core/pc_keys.h"

namespace {

constexpr char kEscape = '\x1b';
// The 8-bit CSI, with which the key strings of terminals set to 8-bit
// controls begin; in their input it is never a character of its own.
constexpr char kEightBitCsi = '\x9b';

// A terminfo key capability and the PC key it names.
struct KeyCapability {
  std::string_view name;
  PcKey key;
  int modifiers;  // kShiftHeld or none
  // Taught only where the built-in tables read the string as no key.
  bool only_where_tables_are_silent;
};

// The keys the entry names for certain come before the shifted F keys.
constexpr KeyCapability kKeyCapabilities[] = {
    {"knp", kPageDown, 0, false},
    {"kpp", kPageUp, 0, false},
    {"kf1", kF1, 0, false},
    {"kf2", kF2, 0, false},
    {"kf3", kF3, 0, false},
    {"kf4", kF4, 0, false},
    {"kf5", kF5, 0, false},
    {"kf6", kF6, 0, false},
    {"kf7", kF7, 0, false},
    {"kf8", kF8, 0, false},
    {"kf9", kF9, 0, false},
    {"kf10", kF10, 0, false},
    {"kf11", kF11, 0, false},
    {"kf12", kF12, 0, false},
    {"kcuu1", kUp, 0, false},
    {"kcud1", kDown, 0, false},
    {"kcub1", kLeft, 0, false},
    {"kcuf1", kRight, 0, false},
    {"khome", kHome, 0, false},
    {"kend", kEnd, 0, false},
    {"kich1", kInsert, 0, false},
    {"kdch1", kDelete, 0, false},
    {"kNXT", kPageDown, kShiftHeld, false},
    {"kPRV", kPageUp, kShiftHeld, false},
    {"kri", kUp, kShiftHeld, false},
    {"kind", kDown, kShiftHeld, false},
    {"kLFT", kLeft, kShiftHeld, false},
    {"kRIT", kRight, kShiftHeld, false},
    {"kHOM", kHome, kShiftHeld, false},
    {"kEND", kEnd, kShiftHeld, false},
    {"kIC", kInsert, kShiftHeld, false},
    {"kDC", kDelete, kShiftHeld, false},
    {"kf13", kF1, kShiftHeld, true},
    {"kf14", kF2, kShiftHeld, true},
    {"kf15", kF3, kShiftHeld, true},
    {"kf16", kF4, kShiftHeld, true},
    {"kf17", kF5, kShiftHeld, true},
    {"kf18", kF6, kShiftHeld, true},
    {"kf19", kF7, kShiftHeld, true},
    {"kf20", kF8, kShiftHeld, true},
    {"kf21", kF9, kShiftHeld, true},
    {"kf22", kF10, kShiftHeld, true},
    {"kf23", kF11, kShiftHeld, true},
    {"kf24", kF12, kShiftHeld, true},
};

constexpr auto kKeyCapabilityNames = [] {
  std::array<std::string_view, std::size(kKeyCapabilities)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = kKeyCapabilities[i].name;
  }
  return names;
}();

// True when the built-in tables read |sequence| whole as one key.
bool TablesKnow(std::string_view sequence) {
  KeyDecoder plain;
  KeyQueue keys;
  FeedBytes(plain, sequence, KeyTime{}, keys);
  return plain.pending.empty() && keys.size() == 1;
}

void LearnKey(std::vector<std::pair<std::string, Text>>& entry_keys,
              const std::string& sequence, const KeyCapability& capability) {
  // A lone ESC is the Esc key; anything else that begins with neither ESC
  // nor the 8-bit CSI is a character.
  if (sequence.size() < 2) return;
  if (sequence[0] != kEscape && sequence[0] != kEightBitCsi) return;
  for (const auto& known : entry_keys) {
    if (known.first == sequence) return;  // the first name of it wins
  }
  if (capability.only_where_tables_are_silent && TablesKnow(sequence)) return;
  Text key = KeyWithModifiers(capability.key, capability.modifiers);
  if (!key.empty()) entry_keys.emplace_back(sequence, std::move(key));
}

}  // namespace

std::span<const std::string_view> KeyCapabilityNames() {
  return kKeyCapabilityNames;
}

void LearnTerminalKeys(
    KeyDecoder& decoder,
    const std::vector<std::pair<std::string, std::string>>& keys) {
  decoder.entry_keys.clear();
  // First the keys the entry names for certain, then the shifted F keys.
  for (const KeyCapability& capability : kKeyCapabilities) {
    for (const auto& [name, sequence] : keys) {
      if (name == capability.name) {
        LearnKey(decoder.entry_keys, sequence, capability);
      }
    }
  }
}
