#include "core/key_decoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "core/key_decoder_sequences.h"
#include "core/pc_keys.h"
#include "core/utf8.h"

Text SingleByteKey(unsigned char byte) {
  // Ctrl+2 (the NUL byte) is a key without a character on the PC.
  if (byte == 0) return ScanCodeKey(kNulScanCode);
  return Text(1, static_cast<char>(byte));
}

namespace {

constexpr char kEscape = '\x1b';
// The 8-bit control sequence introducer: some terminals' key strings begin
// with it instead of ESC [.
constexpr unsigned char kEightBitCsi = 0x9B;

// Parameter bytes beyond this are no key sequence but noise; dropping them
// keeps a stuck sequence from holding input forever.
constexpr std::size_t kMaxSequenceLength = 64;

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
