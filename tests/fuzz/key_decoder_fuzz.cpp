// Terminal bytes in arbitrary reads at arbitrary times: every key is one
// byte or a NUL and a scan code, the split of the reads changes nothing as
// long as no sequence runs past the length the decoder bounds and no pause
// reaches the gap between the bytes of one key, and the deadline leaves
// nothing behind.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "core/key_decoder.h"
#include "core/terminal_keys.h"
#include "tests/fuzz/check.h"

namespace {

// Strings of real entries that mean other keys in the built-in tables, and
// one that begins as another ends, so that the entry's reading meets the
// tables' reading and the wait for a longer string.
const std::vector<std::pair<std::string, std::string>> kEntryKeys = {
    {"knp", "\x1b[G"},
    {"kpp", "\x1b[I"},
    {"kf1", "\x1b[M"},
    {"kf5",
     "\x1b"
     "F5"},
    {"kf6",
     "\x1b"
     "F"},
    {"kf7", "\x1b[17~"},
    {"kf13", "\x1b[Y"},
    {"kf14", "\x1b[Z"},
    {"kcub1", "\b"},
    {"kf8",
     "\x9b"
     "19~"},
    {"kf9",
     "\x9b"
     "20"},
};

constexpr KeyTime kStart{};

void CheckKeys(const std::deque<Text>& keys) {
  for (const Text& key : keys) {
    const bool character = key.size() == 1;
    const bool scan_code = key.size() == 2 && key[0] == '\0';
    Check(character || scan_code);
  }
}

std::deque<Text> DecodeWhole(const std::string& bytes, bool learned) {
  KeyDecoder decoder;
  if (learned) LearnTerminalKeys(decoder, kEntryKeys);
  std::deque<Text> keys;
  FeedBytes(decoder, bytes, kStart, keys);
  PassTime(decoder, kStart + kKeyByteGap, keys);
  return keys;
}

// Whether a run of bytes that a sequence may swallow is long enough for the
// decoder to cut it off; the split is then allowed to matter.
bool HasLongRun(const std::string& bytes) {
  std::size_t run = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    run = byte >= 0x20 && byte <= 0x3F ? run + 1 : 0;
    if (run >= 60) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool learned = provider.ConsumeBool();
  const std::size_t reads = provider.ConsumeIntegralInRange<std::size_t>(0, 8);
  struct Read {
    std::size_t length;
    int pause_milliseconds;  // before the read
  };
  std::deque<Read> plan;
  for (std::size_t i = 0; i < reads; ++i) {
    const std::size_t length =
        provider.ConsumeIntegralInRange<std::size_t>(0, 80);
    plan.push_back({length, provider.ConsumeIntegralInRange<int>(0, 250)});
  }
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  KeyDecoder decoder;
  if (learned) LearnTerminalKeys(decoder, kEntryKeys);
  std::deque<Text> keys;
  std::size_t at = 0;
  KeyTime now = kStart;
  bool long_pause = false;
  for (const Read& read : plan) {
    const KeyTime next =
        now + std::chrono::milliseconds(read.pause_milliseconds);
    // The terminal wakes at the deadline when nothing comes before it. A
    // pause that reaches the deadline, with or without empty reads in it,
    // may rightly split what the whole would read as one.
    if (const auto deadline = KeyDeadline(decoder);
        deadline && *deadline <= next) {
      long_pause = true;
      if (*deadline < next) PassTime(decoder, *deadline, keys);
    }
    now = next;
    const std::size_t taken = std::min(read.length, bytes.size() - at);
    FeedBytes(decoder, std::string_view(bytes).substr(at, taken), now, keys);
    PassTime(decoder, now, keys);
    at += taken;
    CheckKeys(keys);
  }
  FeedBytes(decoder, std::string_view(bytes).substr(at), now, keys);
  PassTime(decoder, now + kKeyByteGap, keys);
  CheckKeys(keys);
  Check(decoder.pending.empty() && !KeyDeadline(decoder));

  Check(long_pause || HasLongRun(bytes) || keys == DecodeWhole(bytes, learned));
  return 0;
}
