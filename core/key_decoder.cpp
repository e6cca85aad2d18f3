#include "core/key_decoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"

namespace {

constexpr char kEscape = '\x1b';

// Parameter bytes beyond this are no key sequence but noise; dropping them
// keeps a stuck sequence from holding input forever.
constexpr std::size_t kMaxSequenceLength = 64;

// Modifier bits as the xterm family counts them (its parameter minus one).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kControl = 4;
constexpr int kMeta = 8;

// A key without a character and its PC scan codes: plain, with Shift, with
// Ctrl and with Alt. The PC keyboard gives the navigation keys with Shift
// their plain codes.
struct PcKey {
  unsigned char plain;
  unsigned char shift;
  unsigned char control;
  unsigned char alt;
};

constexpr PcKey kF1{0x3B, 0x54, 0x5E, 0x68};
constexpr PcKey kF2{0x3C, 0x55, 0x5F, 0x69};
constexpr PcKey kF3{0x3D, 0x56, 0x60, 0x6A};
constexpr PcKey kF4{0x3E, 0x57, 0x61, 0x6B};
constexpr PcKey kF5{0x3F, 0x58, 0x62, 0x6C};
constexpr PcKey kF6{0x40, 0x59, 0x63, 0x6D};
constexpr PcKey kF7{0x41, 0x5A, 0x64, 0x6E};
constexpr PcKey kF8{0x42, 0x5B, 0x65, 0x6F};
constexpr PcKey kF9{0x43, 0x5C, 0x66, 0x70};
constexpr PcKey kF10{0x44, 0x5D, 0x67, 0x71};
constexpr PcKey kF11{0x85, 0x87, 0x89, 0x8B};
constexpr PcKey kF12{0x86, 0x88, 0x8A, 0x8C};
constexpr PcKey kUp{0x48, 0x48, 0x8D, 0x98};
constexpr PcKey kDown{0x50, 0x50, 0x91, 0xA0};
constexpr PcKey kLeft{0x4B, 0x4B, 0x73, 0x9B};
constexpr PcKey kRight{0x4D, 0x4D, 0x74, 0x9D};
constexpr PcKey kHome{0x47, 0x47, 0x77, 0x97};
constexpr PcKey kEnd{0x4F, 0x4F, 0x75, 0x9F};
constexpr PcKey kPageUp{0x49, 0x49, 0x84, 0x99};
constexpr PcKey kPageDown{0x51, 0x51, 0x76, 0xA1};
constexpr PcKey kInsert{0x52, 0x52, 0x92, 0xA2};
constexpr PcKey kDelete{0x53, 0x53, 0x93, 0xA3};
constexpr PcKey kBegin{0x4C, 0x4C, 0x8F, 0x00};  // keypad 5
constexpr PcKey kBackTab{0x0F, 0x0F, 0x94, 0xA5};

// The scan codes the PC keyboard reports as keys; others yield no key.
bool IsReportedScanCode(unsigned char code) {
  return code == 0x03 || code == 0x0F || (code >= 0x10 && code <= 0x19) ||
         (code >= 0x1E && code <= 0x26) || (code >= 0x2C && code <= 0x32) ||
         (code >= 0x3B && code <= 0x44) || (code >= 0x47 && code <= 0x49) ||
         code == 0x4B || code == 0x4D || (code >= 0x4F && code <= 0x8C);
}

Text ScanCodeKey(unsigned char code) {
  if (!IsReportedScanCode(code)) return {};
  Text key(1, '\0');
  key.push_back(static_cast<char>(code));
  return key;
}

// Alt before Ctrl before Shift, as the PC keyboard decides.
Text KeyWithModifiers(const PcKey& key, int modifiers) {
  if (modifiers & kMeta) return {};
  if (modifiers & kAlt) return ScanCodeKey(key.alt);
  if (modifiers & kControl) return ScanCodeKey(key.control);
  if (modifiers & kShift) return ScanCodeKey(key.shift);
  return ScanCodeKey(key.plain);
}

// Alt with a character key: the scan code of its place on a US keyboard.
Text AltCharacterKey(unsigned char byte) {
  static constexpr std::string_view kLetterRows[] = {"qwertyuiop", "asdfghjkl",
                                                     "zxcvbnm"};
  static constexpr unsigned char kRowStarts[] = {0x10, 0x1E, 0x2C};
  if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + 32);
  for (int row = 0; row < 3; ++row) {
    const std::size_t place = kLetterRows[row].find(static_cast<char>(byte));
    if (place != std::string_view::npos) {
      return ScanCodeKey(static_cast<unsigned char>(kRowStarts[row] + place));
    }
  }
  if (byte >= '1' && byte <= '9') {
    return ScanCodeKey(static_cast<unsigned char>(0x78 + (byte - '1')));
  }
  if (byte == '0') return ScanCodeKey(0x81);
  if (byte == '-') return ScanCodeKey(0x82);
  if (byte == '=') return ScanCodeKey(0x83);
  return {};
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
  if (byte == 0) return ScanCodeKey(0x03);
  return Text(1, static_cast<char>(byte));
}

Step DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return Take(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return NeedMore();
    const auto next = static_cast<unsigned char>(bytes[i]);
    // A broken character is dropped; the byte that broke it starts anew.
    if ((next & 0xC0) != 0x80) return Take(i);
    code_point = (code_point << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && code_point < 0x800) ||
                        (length == 4 && code_point < 0x10000);
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (overlong || surrogate || code_point > 0x10FFFF) return Take(length);
  const std::optional<unsigned char> byte = Cp437ByteOf(code_point);
  if (!byte) return Take(length);
  return Take(length, SingleByteKey(*byte));
}

// Splits "1;5" into numbers; an empty field is 0. Private markers such as
// '?' or '>' make the parameters unusable: nullopt.
std::optional<std::vector<int>> ParseParameters(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (numbers.back() > 9999) return std::nullopt;
      numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// The modifier bits of an xterm modifier parameter; 0 and 1 mean none.
std::optional<int> ModifierBits(int parameter) {
  if (parameter <= 1) return 0;
  if (parameter > 16) return std::nullopt;
  return parameter - 1;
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
    {1, {kHome, 0}},      {2, {kInsert, 0}},   {3, {kDelete, 0}},
    {4, {kEnd, 0}},       {5, {kPageUp, 0}},   {6, {kPageDown, 0}},
    {7, {kHome, 0}},      {8, {kEnd, 0}},      {11, {kF1, 0}},
    {12, {kF2, 0}},       {13, {kF3, 0}},      {14, {kF4, 0}},
    {15, {kF5, 0}},       {17, {kF6, 0}},      {18, {kF7, 0}},
    {19, {kF8, 0}},       {20, {kF9, 0}},      {21, {kF10, 0}},
    {23, {kF11, 0}},      {24, {kF12, 0}},     {25, {kF3, kShift}},
    {26, {kF4, kShift}},  {28, {kF5, kShift}}, {29, {kF6, kShift}},
    {31, {kF7, kShift}},  {32, {kF8, kShift}}, {33, {kF9, kShift}},
    {34, {kF10, kShift}},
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
    {'a', {kUp, kShift}},
    {'b', {kDown, kShift}},
    {'c', {kRight, kShift}},
    {'d', {kLeft, kShift}},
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

Text CsiKey(std::string_view parameters, char final_byte, int modifiers) {
  const std::optional<std::vector<int>> numbers = ParseParameters(parameters);
  if (!numbers || numbers->size() > 2) return {};
  const int second = numbers->size() > 1 ? (*numbers)[1] : 1;
  const std::optional<int> bits = ModifierBits(second);
  if (!bits) return {};
  modifiers |= *bits;

  // rxvt gives the modifiers of CSI n ~ in its final byte instead.
  static constexpr std::string_view kTildeFinals = "~$^@";
  static constexpr int kTildeFinalModifiers[] = {0, kShift, kControl,
                                                 kControl | kShift};
  std::optional<SequenceKey> key;
  if (const std::size_t tilde = kTildeFinals.find(final_byte);
      tilde != std::string_view::npos) {
    key = TildeKey((*numbers)[0]);
    modifiers |= kTildeFinalModifiers[tilde];
  } else if ((*numbers)[0] <= 1) {
    key = LetterKey(final_byte);
  }
  if (!key) return {};
  return KeyWithModifiers(key->key, modifiers | key->modifiers);
}

// The keypad in application mode sends SS3 and a letter for its characters.
std::optional<char> KeypadCharacter(char final_byte) {
  static constexpr std::string_view kFinals = "jklmnopqrstuvwxyMXI ";
  static constexpr std::string_view kCharacters = "*+,-./0123456789\r=\t ";
  const std::size_t place = kFinals.find(final_byte);
  if (place == std::string_view::npos) return std::nullopt;
  return kCharacters[place];
}

Text Ss3Key(std::string_view digits, char final_byte, int modifiers) {
  const std::optional<std::vector<int>> numbers = ParseParameters(digits);
  if (!numbers) return {};
  const std::optional<int> bits = ModifierBits((*numbers)[0]);
  if (!bits) return {};
  modifiers |= *bits;
  if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt: Ctrl with an arrow
    const SequenceKey key = *LetterKey(static_cast<char>(final_byte - 32));
    return KeyWithModifiers(key.key, modifiers | kControl);
  }
  if (const auto key = LetterKey(final_byte); key && final_byte != 'Z') {
    return KeyWithModifiers(key->key, modifiers | key->modifiers);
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
Step DecodeCsi(std::string_view bytes, int modifiers) {
  if (bytes.size() < 3) return NeedMore();
  if (bytes[2] == '[') {  // Linux console: ESC [ [ A to E are F1 to F5
    if (bytes.size() < 4) return NeedMore();
    const auto last = static_cast<unsigned char>(bytes[3]);
    if (last >= 'A' && last <= 'E') {
      static constexpr PcKey kKeys[] = {kF1, kF2, kF3, kF4, kF5};
      return Take(4, KeyWithModifiers(kKeys[last - 'A'], modifiers));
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
                              static_cast<char>(final_byte), modifiers));
}

// |bytes| begins with ESC O.
Step DecodeSs3(std::string_view bytes, int modifiers) {
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
  if (end >= bytes.size()) {
    return end >= kMaxSequenceLength ? Take(end) : NeedMore();
  }
  const auto final_byte = static_cast<unsigned char>(bytes[end]);
  if (final_byte < 0x20 || final_byte > 0x7E) return Take(end);
  return Take(end + 1, Ss3Key(bytes.substr(2, end - 2),
                              static_cast<char>(final_byte), modifiers));
}

// |bytes| begins with ESC.
Step DecodeEscape(std::string_view bytes) {
  if (bytes.size() < 2) return NeedMore();
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second == '[') return DecodeCsi(bytes, 0);
  if (second == 'O') return DecodeSs3(bytes, 0);
  if (second == kEscape) {
    // ESC before a sequence is Alt with that key (rxvt); before anything
    // else the first ESC is the Esc key on its own.
    if (bytes.size() < 3) return NeedMore();
    const std::string_view rest = bytes.substr(1);
    Step step;
    if (bytes[2] == '[') {
      step = DecodeCsi(rest, kAlt);
    } else if (bytes[2] == 'O') {
      step = DecodeSs3(rest, kAlt);
    } else {
      return Take(1, Text(1, kEscape));
    }
    if (!step.incomplete) ++step.length;
    return step;
  }
  if (second >= 0x80) {  // Alt with a character outside ASCII: no PC key
    Step step = DecodeUtf8(bytes.substr(1));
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
  if (first == kEscape) {
    if (auto step = EntryStep(entry_keys, bytes, expired)) return *step;
    return DecodeEscape(bytes);
  }
  if (first < 0x80) return Take(1, SingleByteKey(first));
  return DecodeUtf8(bytes);
}

void DecodePending(KeyDecoder& decoder, std::deque<Text>& keys,
                   bool expired = false) {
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

// A terminfo key capability and the PC key it names.
struct KeyCapability {
  std::string_view name;
  PcKey key;
  int modifiers;
  bool only_where_tables_are_silent;
};

constexpr KeyCapability kKeyCapabilities[] = {
    {"knp", kPageDown, 0, false},  {"kpp", kPageUp, 0, false},
    {"kf1", kF1, 0, false},        {"kf2", kF2, 0, false},
    {"kf3", kF3, 0, false},        {"kf4", kF4, 0, false},
    {"kf5", kF5, 0, false},        {"kf6", kF6, 0, false},
    {"kf7", kF7, 0, false},        {"kf8", kF8, 0, false},
    {"kf9", kF9, 0, false},        {"kf10", kF10, 0, false},
    {"kf11", kF11, 0, false},      {"kf12", kF12, 0, false},
    {"kcuu1", kUp, 0, false},      {"kcud1", kDown, 0, false},
    {"kcub1", kLeft, 0, false},    {"kcuf1", kRight, 0, false},
    {"khome", kHome, 0, false},    {"kend", kEnd, 0, false},
    {"kich1", kInsert, 0, false},  {"kdch1", kDelete, 0, false},
    {"kNXT", kPageDown, kShift, false},
    {"kPRV", kPageUp, kShift, false},
    {"kri", kUp, kShift, false},   {"kind", kDown, kShift, false},
    {"kLFT", kLeft, kShift, false}, {"kRIT", kRight, kShift, false},
    {"kHOM", kHome, kShift, false}, {"kEND", kEnd, kShift, false},
    {"kIC", kInsert, kShift, false}, {"kDC", kDelete, kShift, false},
    {"kf13", kF1, kShift, true},   {"kf14", kF2, kShift, true},
    {"kf15", kF3, kShift, true},   {"kf16", kF4, kShift, true},
    {"kf17", kF5, kShift, true},   {"kf18", kF6, kShift, true},
    {"kf19", kF7, kShift, true},   {"kf20", kF8, kShift, true},
    {"kf21", kF9, kShift, true},   {"kf22", kF10, kShift, true},
    {"kf23", kF11, kShift, true},  {"kf24", kF12, kShift, true},
};

// True when the built-in tables read |sequence| whole as one key.
bool TablesKnow(std::string_view sequence) {
  KeyDecoder plain;
  std::deque<Text> keys;
  plain.pending = sequence;
  DecodePending(plain, keys);
  return plain.pending.empty() && keys.size() == 1;
}

void LearnKey(EntryKeys& entry_keys, const std::string& sequence,
              const KeyCapability& capability) {
  // A lone ESC is the Esc key; anything else without ESC is a character.
  if (sequence.size() < 2 || sequence[0] != kEscape) return;
  for (const auto& known : entry_keys) {
    if (known.first == sequence) return;  // the first name of it wins
  }
  if (capability.only_where_tables_are_silent && TablesKnow(sequence)) return;
  Text key = KeyWithModifiers(capability.key, capability.modifiers);
  if (!key.empty()) entry_keys.emplace_back(sequence, std::move(key));
}

}  // namespace

void FeedBytes(KeyDecoder& decoder, std::string_view bytes,
               std::deque<Text>& keys) {
  decoder.pending.append(bytes);
  DecodePending(decoder, keys);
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

bool AwaitsTimeout(const KeyDecoder& decoder) {
  return !decoder.pending.empty();
}

void ExpireTimeout(KeyDecoder& decoder, std::deque<Text>& keys) {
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
