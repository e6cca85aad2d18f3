#include "core/key_decoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "core/pc_keys.h"
#include "core/utf8.h"

namespace {

constexpr char kEscape = '\x1b';
// The 8-bit control sequence introducer: some terminals' key strings begin
// with it instead of ESC [.
constexpr unsigned char kEightBitCsi = 0x9B;

// Parameter bytes beyond this are no key sequence but noise; dropping them
// keeps a stuck sequence from holding input forever.
constexpr std::size_t kMaxSequenceLength = 64;

// The modifier bits of a sequence (its modifier parameter minus one) that
// the PC keyboard has: Shift, Alt and Ctrl. Meta of the xterm family, and
// Super, Hyper and Meta of the kitty protocol, make no PC key; its Caps Lock
// and Num Lock bits only say which locks are on.
constexpr int kPcModifiers = kShiftHeld | kAltHeld | kControlHeld;
constexpr int kLockModifiers = 64 | 128;

// A key of a sequence: no PC key with a modifier the PC lacks.
Text KeyOf(const PcKey& key, int modifiers) {
  if (modifiers & ~kPcModifiers) return {};
  return KeyWithModifiers(key, modifiers);
}

// One step of decoding at the start of the pending bytes: either more bytes
// are needed, or |length| bytes are taken and yield |key| (maybe none).
struct Step {
  bool incomplete = false;
  std::size_t length = 0;
  Text key;
};

Step NeedMore() { return Step{true, 0, {}}; }
Step Take(std::size_t length, Text key = {}) {
  return Step{false, length, std::move(key)};
}

Text SingleByteKey(unsigned char byte) {
  // Ctrl+2 (the NUL byte) is a key without a character on the PC.
  if (byte == 0) return ScanCodeKey(kNulScanCode);
  return Text(1, static_cast<char>(byte));
}

Step DecodeCharacter(std::string_view bytes) {
  const Utf8Character character = DecodeUtf8Character(bytes);
  switch (character.kind) {
    case Utf8Kind::kCut:
      return NeedMore();
    case Utf8Kind::kMalformed:
      // A broken character is dropped; a byte that broke it starts anew.
      return Take(character.length);
    case Utf8Kind::kCharacter:
      break;
  }
  const std::optional<unsigned char> byte = Cp437ByteOf(character.code_point);
  if (!byte) return Take(character.length);
  return Take(character.length, SingleByteKey(*byte));
}

// The numbers of a parameter string such as "6;5" or "27;1:3": fields
// split at ';', each with its subfields split at ':' (the kitty protocol's
// event type and alternate keys); an empty one is 0. Private markers such
// as '?' or '>' make the parameters unusable: nullopt.
using Fields = std::vector<std::vector<int>>;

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

// Subfield |sub| of field |field|, or |fallback| where the sequence has
// none or leaves it empty.
int FieldAt(const Fields& fields, std::size_t field, std::size_t sub,
            int fallback) {
  if (field >= fields.size() || sub >= fields[field].size()) return fallback;
  const int number = fields[field][sub];
  return number == 0 ? fallback : number;
}

// The modifiers of a sequence and whether it reports a key being let go.
struct Modifiers {
  int bits = 0;
  bool release = false;
};

// Field |field| as the modifier parameter (1 and 0 mean none) with the
// event type after a ':' (1 press, 2 repeat, 3 release). Nothing where the
// parameter names more modifiers than any terminal has.
std::optional<Modifiers> ModifiersAt(const Fields& fields, std::size_t field) {
  constexpr int kRelease = 3;
  const int parameter = FieldAt(fields, field, 0, 1);
  if (parameter > 256) return std::nullopt;
  return Modifiers{(parameter - 1) & ~kLockModifiers,
                   FieldAt(fields, field, 1, 1) == kRelease};
}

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

// A key named by its code point (the kitty protocol's CSI u form, xterm's
// modifyOtherKeys), with |shifted| the protocol's shifted form of it, 0
// where it names none.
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

// CSI code u, and CSI code ; modifiers u with the event type, the shifted
// key and the text of the kitty protocol.
Text CodePointSequenceKey(const Fields& fields) {
  const std::optional<Modifiers> modifiers = ModifiersAt(fields, 1);
  if (!modifiers || modifiers->release) return {};
  return CodePointKey(static_cast<char32_t>(fields[0][0]),
                      static_cast<char32_t>(FieldAt(fields, 0, 1, 0)),
                      modifiers->bits);
}

// xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~.
constexpr int kOtherKeyCode = 27;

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

// The keypad in application mode sends SS3 and a letter for its characters.
std::optional<char> KeypadCharacter(char final_byte) {
  static constexpr std::string_view kFinals = "jklmnopqrstuvwxyMXI ";
  static constexpr std::string_view kCharacters = "*+,-./0123456789\r=\t ";
  const std::size_t place = kFinals.find(final_byte);
  if (place == std::string_view::npos) return std::nullopt;
  return kCharacters[place];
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

bool IsParameterByte(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool IsIntermediateByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// |bytes| begins with ESC [.
Step DecodeCsi(std::string_view bytes) {
  if (bytes.size() < 3) return NeedMore();
  if (bytes[2] == '[') {  // Linux console: ESC [ [ A to E are F1 to F5
    if (bytes.size() < 4) return NeedMore();
    const auto last = static_cast<unsigned char>(bytes[3]);
    if (last >= 'A' && last <= 'E') {
      static constexpr PcKey kKeys[] = {kF1, kF2, kF3, kF4, kF5};
      return Take(4, KeyOf(kKeys[last - 'A'], 0));
    }
    return Take(IsIntermediateByte(last) || IsFinalByte(last) ? 4 : 3);
  }
  if (bytes[2] == 'M') {  // a mouse report carries three raw bytes
    if (bytes.size() < 6) return NeedMore();
    return Take(6);
  }
  std::size_t end = 2;
  while (end < bytes.size() &&
         IsParameterByte(static_cast<unsigned char>(bytes[end]))) {
    ++end;
  }
  const std::size_t parameters_end = end;
  // rxvt ends Shift forms in '$', which would otherwise be an intermediate.
  if (end >= bytes.size() || bytes[end] != '$') {
    while (end < bytes.size() &&
           IsIntermediateByte(static_cast<unsigned char>(bytes[end]))) {
      ++end;
    }
  }
  if (end >= bytes.size()) {
    return end >= kMaxSequenceLength ? Take(end) : NeedMore();
  }
  const auto final_byte = static_cast<unsigned char>(bytes[end]);
  if (final_byte != '$' && !IsFinalByte(final_byte)) {
    // Not a sequence after all: drop its start, the odd byte starts anew.
    return Take(end);
  }
  if (end != parameters_end && final_byte != '$') return Take(end + 1);
  return Take(end + 1, CsiKey(bytes.substr(2, parameters_end - 2),
                              static_cast<char>(final_byte)));
}

// |bytes| begins with ESC O.
Step DecodeSs3(std::string_view bytes) {
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
  if (end >= bytes.size()) {
    return end >= kMaxSequenceLength ? Take(end) : NeedMore();
  }
  const auto final_byte = static_cast<unsigned char>(bytes[end]);
  if (final_byte < 0x20 || final_byte > 0x7E) return Take(end);
  return Take(end + 1,
              Ss3Key(bytes.substr(2, end - 2), static_cast<char>(final_byte)));
}

// |bytes| begins with ESC.
Step DecodeEscape(std::string_view bytes) {
  if (bytes.size() < 2) return NeedMore();
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second == '[') return DecodeCsi(bytes);
  if (second == 'O') return DecodeSs3(bytes);
  // ESC before ESC is Esc, whatever the second one starts: a multiplexer
  // such as tmux merges Esc with the key pressed right after it, and a
  // presenter has no Alt key.
  if (second == kEscape) return Take(1, Text(1, kEscape));
  if (second >= 0x80) {  // Alt with a character outside ASCII: no PC key
    Step step = DecodeCharacter(bytes.substr(1));
    if (step.incomplete) return step;
    return Take(step.length + 1);
  }
  return Take(2, AltCharacterKey(second));
}

using EntryKeys = std::vector<std::pair<std::string, Text>>;

// The entry's reading of |bytes|: the longest of its strings they begin
// with. While they could still grow into a longer one, more is needed,
// unless the wait for it has run out (|expired|).
std::optional<Step> EntryStep(const EntryKeys& entry_keys,
                              std::string_view bytes, bool expired) {
  const std::pair<std::string, Text>* match = nullptr;
  bool longer_possible = false;
  for (const auto& entry : entry_keys) {
    if (bytes.starts_with(entry.first)) {
      if (match == nullptr || entry.first.size() > match->first.size()) {
        match = &entry;
      }
    } else if (std::string_view(entry.first).starts_with(bytes)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !expired) return NeedMore();
  if (match != nullptr) return Take(match->first.size(), match->second);
  return std::nullopt;
}

Step DecodeAt(const EntryKeys& entry_keys, std::string_view bytes,
              bool expired) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == kEscape || first == kEightBitCsi) {
    if (auto step = EntryStep(entry_keys, bytes, expired)) return *step;
  }
  if (first == kEscape) return DecodeEscape(bytes);
  if (first < 0x80) return Take(1, SingleByteKey(first));
  return DecodeCharacter(bytes);
}

void DecodePending(KeyDecoder& decoder, KeyQueue& keys, bool expired = false) {
  const std::string_view bytes = decoder.pending;
  std::size_t position = 0;
  while (position < bytes.size()) {
    Step step = DecodeAt(decoder.entry_keys, bytes.substr(position), expired);
    if (step.incomplete) break;
    if (!step.key.empty()) keys.push_back(std::move(step.key));
    position += step.length;
  }
  decoder.pending.erase(0, position);
}

}  // namespace

void FeedBytes(KeyDecoder& decoder, std::string_view bytes, KeyTime now,
               KeyQueue& keys) {
  if (bytes.empty()) return;
  decoder.pending.append(bytes);
  decoder.last_byte = now;
  DecodePending(decoder, keys);
}

std::optional<KeyTime> KeyDeadline(const KeyDecoder& decoder) {
  if (decoder.pending.empty()) return std::nullopt;
  return decoder.last_byte + kKeyByteGap;
}

void PassTime(KeyDecoder& decoder, KeyTime now, KeyQueue& keys) {
  const std::optional<KeyTime> deadline = KeyDeadline(decoder);
  if (!deadline || now < *deadline) return;
  while (!decoder.pending.empty()) {
    // What waited only for a longer string of the entry is read without it.
    DecodePending(decoder, keys, true);
    if (decoder.pending.empty()) break;
    const bool lone_escape =
        decoder.pending[0] == kEscape &&
        (decoder.pending.size() == 1 || decoder.pending[1] == kEscape);
    if (!lone_escape) {
      decoder.pending.clear();
      break;
    }
    keys.push_back(Text(1, kEscape));
    decoder.pending.erase(0, 1);
    DecodePending(decoder, keys);
  }
}
