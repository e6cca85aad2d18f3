#include "core/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "tests/key_strings.h"

namespace {

using std::chrono::milliseconds;

// Any time will do where the bytes come together.
constexpr KeyTime kNow{};

// Empty |keys| means that the bytes are swallowed without giving a key.
struct Case {
  std::string bytes;
  std::vector<Text> keys;
};

std::vector<Text> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, bytes, kNow, keys);
  return {keys.begin(), keys.end()};
}

// The same bytes fed one at a time, as a slow terminal may deliver them.
std::vector<Text> DecodeBytewise(const std::string& bytes) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  for (const char byte : bytes) {
    FeedBytes(decoder, std::string(1, byte), kNow, keys);
  }
  return {keys.begin(), keys.end()};
}

// The trace prints the bytes in readable form, as the control characters in them would not show in
// a failure message.
void ExpectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Decode(c.bytes), c.keys);
    EXPECT_EQ(DecodeBytewise(c.bytes), c.keys);
  }
}

// Neither row runs on evenly: the sequence numbers skip 22 between F10 and F11, and the codes jump
// from 0x44 to 0x85. The cursor keys and Home and End must give the same codes with ESC[ and with
// ESC O.
TEST(KeyDecoderTest, XtermKeys) {
  ExpectDecodes({
      {"\x1b[6~", {kPageDown}},
      {"\x1b[5~", {kPageUp}},
      {"\x1b[15~", {kF5}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS",
       {Scan(0x3B), Scan(0x3C), Scan(0x3D), Scan(0x3E)}},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {Scan(0x40), Scan(0x41), Scan(0x42), Scan(0x43), Scan(0x44), Scan(0x85),
        Scan(0x86)}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D",
       {Scan(0x48), Scan(0x50), Scan(0x4D), Scan(0x4B)}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD",
       {Scan(0x48), Scan(0x50), Scan(0x4D), Scan(0x4B)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF",
       {Scan(0x47), Scan(0x4F), Scan(0x47), Scan(0x4F)}},
      {"\x1b[2~\x1b[3~", {Scan(0x52), Scan(0x53)}},
      {"\x1b[Z", {Scan(0x0F)}},
  });
}

// The number after the semicolon is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So 5 is
// Ctrl, 6 is Ctrl+Shift and gives the Ctrl code, 7 is Ctrl+Alt and gives the Alt code, and 9 is
// Meta.
TEST(KeyDecoderTest, XtermModifiedKeys) {
  ExpectDecodes({
      {"\x1b[1;5C", {Scan(0x74)}},   // Ctrl+Right
      {"\x1b[1;5D", {Scan(0x73)}},   // Ctrl+Left
      {"\x1b[1;5H", {Scan(0x77)}},   // Ctrl+Home
      {"\x1b[6;5~", {Scan(0x76)}},   // Ctrl+Page Down
      {"\x1b[5;5~", {Scan(0x84)}},   // Ctrl+Page Up
      {"\x1b[6;2~", {kPageDown}},    // Shift changes no navigation key
      {"\x1b[1;2P", {Scan(0x54)}},   // Shift+F1
      {"\x1b[15;2~", {Scan(0x58)}},  // Shift+F5
      {"\x1b[15;5~", {Scan(0x62)}},  // Ctrl+F5
      {"\x1b[15;3~", {Scan(0x6C)}},  // Alt+F5
      {"\x1b[15;7~", {Scan(0x6C)}},  // Ctrl+Alt+F5: Alt decides
      {"\x1b[24;6~", {Scan(0x8A)}},  // Ctrl+Shift+F12
      {"\x1b[1;3S", {Scan(0x6B)}},   // Alt+F4
      // Keys whose PC codes are not reported, and Meta, yield nothing.
      {"\x1b[1;5A", {}},          // Ctrl+Up
      {"\x1b[1;3B", {}},          // Alt+Down
      {"\x1b[3;5~", {}},          // Ctrl+Delete
      {"\x1b[6;9~", {}},          // Meta+Page Down
      {"\x1bO2P", {Scan(0x54)}},  // older xterm: Shift+F1
  });
}

// In ESC[[A the second bracket would end an ordinary sequence. It has to be taken as part of this
// one, or the A would come out as a typed letter.
TEST(KeyDecoderTest, Vt220AndLinuxConsoleKeys) {
  ExpectDecodes({
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {Scan(0x3B), Scan(0x3C), Scan(0x3D), Scan(0x3E)}},
      {"\x1b[1~\x1b[4~", {Scan(0x47), Scan(0x4F)}},
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {Scan(0x3B), Scan(0x3C), Scan(0x3D), Scan(0x3E), kF5}},
      {"\x1b[25~\x1b[34~", {Scan(0x56), Scan(0x5D)}},  // Shift+F3, Shift+F10
      {"\x1b[G", {}},                                  // keypad 5
  });
}

TEST(KeyDecoderTest, RxvtKeys) {
  ExpectDecodes({
      {"\x1b[7~\x1b[8~", {Scan(0x47), Scan(0x4F)}},
      {"\x1b[6$", {kPageDown}},
      {"\x1b[15^", {Scan(0x62)}},  // Ctrl+F5
      {"\x1b[11@", {Scan(0x5E)}},  // Ctrl+Shift+F1
      {"\x1b[a\x1b[d", {Scan(0x48), Scan(0x4B)}},
      {"\x1bOc\x1bOd", {Scan(0x74), Scan(0x73)}},
      {"\x1b[5$.", {kPageUp, "."}},
  });
}

// A command may leave the kitty protocol's flags on (keys as CSI code u,
// with event types) or xterm's modifyOtherKeys: the keys they name are the
// keys, a release is none, and so is a modifier key pressed alone.
TEST(KeyDecoderTest, KittyProtocolAndModifyOtherKeys) {
  ExpectDecodes({
      {"\x1b[27u", {kEsc}},
      {"\x1b[27;1:1u", {kEsc}},
      {"\x1b[27;1:2u", {kEsc}},  // held down: a repeat
      {"\x1b[27;1:3u", {}},
      {"\x1b[27;65u", {kEsc}},  // Caps Lock on
      {"\x1b[46u\x1b[46;1:3u", {"."}},
      {"\x1b[46;;46u", {"."}},  // with its text
      {"\x1b[6;1:1~\x1b[6;1:3~", {kPageDown}},
      {"\x1b[5;1:1~\x1b[5;1:3~", {kPageUp}},
      {"\x1b[15;1:1~\x1b[15;1:3~", {kF5}},
      {"\x1b[6;129~", {kPageDown}},              // Num Lock on
      {"\x1b[6;5:1~", {Scan(0x76)}},             // Ctrl+Page Down
      {"\x1b[1;2:1P\x1b[1;2:3P", {Scan(0x54)}},  // Shift+F1
      {"\x1b[13u\x1b[9u", {"\r", "\t"}},
      {"\x1b[9;2u", {Scan(0x0F)}},  // Shift+Tab
      {"\x1b[99;5u", {"\x03"}},     // Ctrl+C
      {"\x1b[97;2u\x1b[46:62;2u", {"A", ">"}},
      // Shift with the full stop is the layout's other key, unnamed here.
      {"\x1b[46;2u\x1b[46;130u", {}},
      // As kitty sends them with Num Lock on: the keypad's full stop, Ctrl+C.
      {"\x1b[57409;129u\x1b[99;133u", {".", "\x03"}},
      {"\x1b[113;3u", {Scan(0x10)}},  // Alt+q
      {"\x1b[228u", {Cp437("ä")}},
      // The keypad's own code points: Page Down, Page Up, the full stop.
      {"\x1b[57422u\x1b[57421u\x1b[57409u", {kPageDown, kPageUp, "."}},
      // Shift pressed and let go alone, Super with the full stop, F13.
      {"\x1b[57441;2u\x1b[57441;1:3u\x1b[46;9u\x1b[57376u", {}},
      {"\x1b[?1u.", {"."}},  // the answer to a question for the flags
      {"\x1b[27;5;99~\x1b[27;1;46~", {"\x03", "."}},  // modifyOtherKeys
  });
}

// The letters p to y stand for the digits 0 to 9 in order, so the two ends are tested.
TEST(KeyDecoderTest, ApplicationKeypadGivesItsCharacters) {
  ExpectDecodes({
      {"\x1bOn", {"."}},
      {"\x1bOM", {"\r"}},
      {"\x1bOp\x1bOy", {"0", "9"}},
  });
}

// The zero byte is the exception: alone it would be only the first half of a two-byte key, so it
// comes out as 00 03.
TEST(KeyDecoderTest, SingleBytesAreTheirOwnKeys) {
  ExpectDecodes({
      {".", {"."}},
      {"\x03", {"\x03"}},
      {"\x7f", {"\x7f"}},
      {"\r", {"\r"}},
      {std::string(1, '\0'), {Scan(0x03)}},  // Ctrl+2
      {"a.\x03", {"a", ".", "\x03"}},
  });
}

// ESC takes the character behind it along, whether or not Alt with it has a code: the comma, the
// CR and both bytes of the ä vanish, and only the full stop after them is left. The digits run
// from 0x78 for 1 to 0x81 for 0.
TEST(KeyDecoderTest, AltWithACharacter) {
  ExpectDecodes({
      {"\x1bq", {Scan(0x10)}},
      {"\x1bM", {Scan(0x32)}},
      {"\x1b"
       "1",
       {Scan(0x78)}},
      {"\x1b"
       "0",
       {Scan(0x81)}},
      {"\x1b,", {}},
      {"\x1b\r.", {"."}},
      {"\x1b\xc3\xa4.", {"."}},
  });
}

// The character behind a sequence shows that the decoder stopped at the right byte: one byte too
// few or too many would add a key or lose the full stop. A mouse report has three more bytes after
// its M, here a space and two exclamation marks. A control character breaks a sequence off and
// still counts as a key, so Ctrl+C is not lost.
TEST(KeyDecoderTest, UnknownSequencesAreTakenWhole) {
  ExpectDecodes({
      {"\x1b[200~x\x1b[201~", {"x"}},      // bracketed paste
      {"\x1b[I.\x1b[O", {"."}},            // focus in and out
      {"\x1b[?1;2c\x1b[6~", {kPageDown}},  // a device attribute reply
      {"\x1b[12;40R.", {"."}},             // a cursor report
      {"\x1b[1;2;3~.", {"."}},
      {"\x1b[99~.", {"."}},
      {"\x1b[1 q.", {"."}},  // intermediate byte
      {"\x1bOz.", {"."}},
      {"\x1b[[z.", {"."}},
      {"\x1b[M !!.", {"."}},          // mouse report
      {"\x1b[\x1b[6~", {kPageDown}},  // broken off by a new ESC
      {"\x1b[12\x03", {"\x03"}},
  });
}

// After C3 the full stop cannot continue the character, so C3 is dropped and the full stop kept.
// E0 80 AF spells '/' in three bytes instead of one and must not give a '/'.
TEST(KeyDecoderTest, Utf8BecomesCodePage437) {
  ExpectDecodes({
      {"ä", {Cp437("ä")}},
      {"Üß.", {Cp437("Ü"), Cp437("ß"), "."}},
      {"€.", {"."}},  // not in the code page
      {"\xf0\x9f\x98\x80.", {"."}},
      {"\xc3.", {"."}},          // broken character
      {"\x80\xff.", {"."}},      // stray bytes
      {"\xe0\x80\xaf.", {"."}},  // overlong form
  });
}

// ESC before a complete sequence is Esc and then that key, in one read or
// byte by byte: tmux sends Esc and the key pressed right after it so, and
// rxvt its Alt forms, which a presenter cannot press. ESC before a
// character stays Alt with it, so a merged Alt+. confirms no quit.
TEST(KeyDecoderTest, EscapeBeforeAnotherKeyIsEscAndThatKey) {
  ExpectDecodes({
      {"\x1b\x1b[6~", {kEsc, kPageDown}},
      {"\x1b\x1b[5~", {kEsc, kPageUp}},
      {"\x1b\x1b[15~", {kEsc, kF5}},
      {"\x1b\x1b[[E", {kEsc, kF5}},
      {"\x1b\x1bOP", {kEsc, Scan(0x3B)}},
      {"\x1b\x1b[1;5C", {kEsc, Scan(0x74)}},
      {"\x1b\x1b\x1b[6~", {kEsc, kEsc, kPageDown}},
      {"\x1b\x1b[6~.", {kEsc, kPageDown, "."}},
      {"\x1b\x1b.", {kEsc}},  // Alt+full stop: no key of the PC's
      {"\x1b\x1bq", {kEsc, Scan(0x10)}},
      {"\x1b.", {}},
  });
}

TEST(KeyDecoderTest, TwoEscapesAreTwoKeys) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, "\x1b\x1b", kNow, keys);
  EXPECT_EQ(keys, std::deque<Text>{kEsc});
  PassTime(decoder, kNow + kKeyByteGap, keys);
  EXPECT_EQ(keys, (std::deque<Text>{kEsc, kEsc}));
}

// What arrives at one time: some bytes, or none when only time passes.
struct Arrival {
  int at_milliseconds;
  std::string bytes;
};

struct TimedCase {
  const char* name;
  std::vector<Arrival> arrivals;
  std::vector<Text> keys;
};

// Feeds each arrival at its time. Between two, the terminal wakes at the
// decoder's deadline if that comes first, as the key wait does; at the end
// time runs out.
std::vector<Text> DecodeOverTime(const std::vector<Arrival>& arrivals) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  for (const Arrival& arrival : arrivals) {
    const KeyTime at = kNow + milliseconds(arrival.at_milliseconds);
    if (const auto deadline = KeyDeadline(decoder);
        deadline && *deadline < at) {
      PassTime(decoder, *deadline, keys);
    }
    FeedBytes(decoder, arrival.bytes, at, keys);
    PassTime(decoder, at, keys);
  }
  if (const auto deadline = KeyDeadline(decoder)) {
    PassTime(decoder, *deadline, keys);
  }
  EXPECT_FALSE(KeyDeadline(decoder).has_value());
  return {keys.begin(), keys.end()};
}

// A serial console or a slow link delivers the bytes of one key tens of
// milliseconds apart; the wait runs from the last byte received.
TEST(KeyDecoderTest, BytesOfAKeyUpTo80MillisecondsApartAreOneKey) {
  const TimedCase kCases[] = {
      {"Page Down, 30 ms apart",
       {{0, "\x1b"}, {30, "["}, {60, "6"}, {90, "~"}},
       {kPageDown}},
      {"Page Down, 80 ms apart",
       {{0, "\x1b"}, {80, "["}, {160, "6"}, {240, "~"}},
       {kPageDown}},
      {"F5 of the Linux console, 80 ms apart",
       {{0, "\x1b"}, {80, "[["}, {160, "E"}},
       {kF5}},
      {"Page Down, then the full stop",
       {{0, "\x1b["}, {80, "6~"}, {300, "."}},
       {kPageDown, "."}},
      {"lone Esc", {{0, "\x1b"}}, {kEsc}},
      {"Esc, Page Down 150 ms later",
       {{0, "\x1b"}, {150, "\x1b[6~"}},
       {kEsc, kPageDown}},
      {"Esc, full stop 150 ms later", {{0, "\x1b"}, {150, "."}}, {kEsc, "."}},
      {"ESC and full stop 50 ms apart: Alt+full stop",
       {{0, "\x1b"}, {50, "."}},
       {}},
      {"Esc, then Esc merged with Page Down",
       {{0, "\x1b"}, {40, "\x1b[6~"}},
       {kEsc, kPageDown}},
      {"a sequence broken off by a pause",
       {{0, "\x1b[6"}, {150, "~."}},
       {"~", "."}},
  };
  for (const TimedCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeOverTime(c.arrivals), c.keys);
  }
}

TEST(KeyDecoderTest, LoneEscapeAtItsDeadline) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  EXPECT_FALSE(KeyDeadline(decoder).has_value());
  FeedBytes(decoder, "\x1b", kNow, keys);
  const std::optional<KeyTime> deadline = KeyDeadline(decoder);
  ASSERT_TRUE(deadline.has_value());
  // Long enough for a slow link, short enough for a presenter's Esc.
  EXPECT_GT(*deadline - kNow, milliseconds(80));
  EXPECT_LT(*deadline - kNow, milliseconds(200));
  PassTime(decoder, *deadline - milliseconds(1), keys);
  EXPECT_TRUE(keys.empty());
  PassTime(decoder, *deadline, keys);
  EXPECT_EQ(keys, std::deque<Text>{kEsc});
  EXPECT_FALSE(KeyDeadline(decoder).has_value());
}

TEST(KeyDecoderTest, SequenceSplitAcrossCalls) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  for (const char* part : {"\x1b", "[", "6"}) {
    FeedBytes(decoder, part, kNow, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(KeyDeadline(decoder).has_value());
  }
  FeedBytes(decoder, "~.", kNow, keys);
  EXPECT_EQ(keys, (std::deque<Text>{kPageDown, "."}));
  EXPECT_FALSE(KeyDeadline(decoder).has_value());
}

TEST(KeyDecoderTest, IncompleteUtf8WaitsForItsRest) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, "\xc3", kNow, keys);
  EXPECT_TRUE(keys.empty());
  FeedBytes(decoder, "\xa4", kNow, keys);
  EXPECT_EQ(keys, std::deque<Text>{Cp437("ä")});
}

}  // namespace
