// The CSI and SS3 key sequences of the terminal families (xterm, rxvt, the
// Linux console, the keypad in application mode): their parameters, their
// modifiers and the tables of their codes (see key_decoder_sequences.h).
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/key_decoder_sequences.h"
#include "core/pc_keys.h"

Text KeyOf(const PcKey& key, int modifiers) {
  if (modifiers & ~kPcModifiers) return {};
  return KeyWithModifiers(key, modifiers);
}

std::optional<Fields> ParseParameters(std::string_view text) {
  Fields fields(1, std::vector<int>(1, 0));
  for (const char c : text) {
    if (c == ';') {
      fields.emplace_back(1, 0);
    } else if (c == ':') {
      fields.back().push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& number = fields.back().back();
      if (number > 99999) return std::nullopt;
      number = number * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

int FieldAt(const Fields& fields, std::size_t field, std::size_t sub,
            int fallback) {
  if (field >= fields.size() || sub >= fields[field].size()) return fallback;
  const int number = fields[field][sub];
  return number == 0 ? fallback : number;
}

std::optional<Modifiers> ModifiersAt(const Fields& fields, std::size_t field) {
  constexpr int kRelease = 3;
  const int parameter = FieldAt(fields, field, 0, 1);
  if (parameter > 256) return std::nullopt;
  return Modifiers{(parameter - 1) & ~kLockModifiers,
                   FieldAt(fields, field, 1, 1) == kRelease};
}

namespace {

// A key of a sequence, with the modifiers the sequence itself implies.
struct SequenceKey {
  PcKey key;
  int modifiers;
};

// CSI n ~ (and rxvt's $ ^ @ finals). The Linux console and rxvt give Shift
// with F1 to F10 the codes of F11 to F20, so F13 to F20 are Shift+F3 to
// Shift+F10 on the PC.
struct TildeCode {
  int code;
  SequenceKey key;
};
constexpr TildeCode kTildeCodes[] = {
    {1, {kHome, 0}},          {2, {kInsert, 0}},       {3, {kDelete, 0}},
    {4, {kEnd, 0}},           {5, {kPageUp, 0}},       {6, {kPageDown, 0}},
    {7, {kHome, 0}},          {8, {kEnd, 0}},          {11, {kF1, 0}},
    {12, {kF2, 0}},           {13, {kF3, 0}},          {14, {kF4, 0}},
    {15, {kF5, 0}},           {17, {kF6, 0}},          {18, {kF7, 0}},
    {19, {kF8, 0}},           {20, {kF9, 0}},          {21, {kF10, 0}},
    {23, {kF11, 0}},          {24, {kF12, 0}},         {25, {kF3, kShiftHeld}},
    {26, {kF4, kShiftHeld}},  {28, {kF5, kShiftHeld}}, {29, {kF6, kShiftHeld}},
    {31, {kF7, kShiftHeld}},  {32, {kF8, kShiftHeld}}, {33, {kF9, kShiftHeld}},
    {34, {kF10, kShiftHeld}},
};

// CSI and SS3 sequences that end in a letter.
struct LetterCode {
  char final_byte;
  SequenceKey key;
};
constexpr LetterCode kLetterCodes[] = {
    {'A', {kUp, 0}},
    {'B', {kDown, 0}},
    {'C', {kRight, 0}},
    {'D', {kLeft, 0}},
    {'E', {kBegin, 0}},
    {'F', {kEnd, 0}},
    {'H', {kHome, 0}},
    {'P', {kF1, 0}},
    {'Q', {kF2, 0}},
    {'R', {kF3, 0}},
    {'S', {kF4, 0}},
    {'Z', {kBackTab, 0}},
    // rxvt: Shift with an arrow (after SS3 these are Ctrl, see Ss3Key)
    {'a', {kUp, kShiftHeld}},
    {'b', {kDown, kShiftHeld}},
    {'c', {kRight, kShiftHeld}},
    {'d', {kLeft, kShiftHeld}},
};

std::optional<SequenceKey> TildeKey(int code) {
  for (const TildeCode& entry : kTildeCodes) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

std::optional<SequenceKey> LetterKey(char final_byte) {
  for (const LetterCode& entry : kLetterCodes) {
    if (entry.final_byte == final_byte) return entry.key;
  }
  return std::nullopt;
}

// xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~.
constexpr int kOtherKeyCode = 27;

// The keypad in application mode sends SS3 and a letter for its characters.
std::optional<char> KeypadCharacter(char final_byte) {
  static constexpr std::string_view kFinals = "jklmnopqrstuvwxyMXI ";
  static constexpr std::string_view kCharacters = "*+,-./0123456789\r=\t ";
  const std::size_t place = kFinals.find(final_byte);
  if (place == std::string_view::npos) return std::nullopt;
  return kCharacters[place];
}

}  // namespace

Text CsiKey(std::string_view parameters, char final_byte) {
  const std::optional<Fields> fields = ParseParameters(parameters);
  if (!fields) return {};
  if (final_byte == 'u') return CodePointSequenceKey(*fields);
  if (final_byte == '~' && fields->size() == 3 &&
      (*fields)[0][0] == kOtherKeyCode) {
    const std::optional<Modifiers> modifiers = ModifiersAt(*fields, 1);
    if (!modifiers) return {};
    return CodePointKey(static_cast<char32_t>(FieldAt(*fields, 2, 0, 0)), 0,
                        modifiers->bits);
  }
  if (fields->size() > 2 || (*fields)[0].size() > 1) return {};
  const std::optional<Modifiers> modifiers = ModifiersAt(*fields, 1);
  if (!modifiers || modifiers->release) return {};
  int bits = modifiers->bits;

  // rxvt gives the modifiers of CSI n ~ in its final byte instead.
  static constexpr std::string_view kTildeFinals = "~$^@";
  static constexpr int kTildeFinalModifiers[] = {0, kShiftHeld, kControlHeld,
                                                 kControlHeld | kShiftHeld};
  const int number = (*fields)[0][0];
  std::optional<SequenceKey> key;
  if (const std::size_t tilde = kTildeFinals.find(final_byte);
      tilde != std::string_view::npos) {
    key = TildeKey(number);
    bits |= kTildeFinalModifiers[tilde];
  } else if (number <= 1) {
    key = LetterKey(final_byte);
  }
  if (!key) return {};
  return KeyOf(key->key, bits | key->modifiers);
}

Text Ss3Key(std::string_view digits, char final_byte) {
  const std::optional<Fields> fields = ParseParameters(digits);
  if (!fields) return {};
  const std::optional<Modifiers> bits = ModifiersAt(*fields, 0);
  if (!bits) return {};
  const int modifiers = bits->bits;
  if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt: Ctrl with an arrow
    const SequenceKey key = *LetterKey(static_cast<char>(final_byte - 32));
    return KeyOf(key.key, modifiers | kControlHeld);
  }
  if (const auto key = LetterKey(final_byte); key && final_byte != 'Z') {
    return KeyOf(key->key, modifiers | key->modifiers);
  }
  if (const auto character = KeypadCharacter(final_byte)) {
    if (modifiers != 0) return {};
    return Text(1, *character);
  }
  return {};
}
