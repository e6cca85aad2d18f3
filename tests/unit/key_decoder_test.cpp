#include "core/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "tests/key_strings.h"

namespace {

struct Case {
  std::string bytes;
  std::vector<Text> keys;
};

std::vector<Text> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, bytes, keys);
  return {keys.begin(), keys.end()};
}

// The same bytes fed one at a time, as a slow terminal may deliver them.
std::vector<Text> DecodeBytewise(const std::string& bytes) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  for (const char byte : bytes) FeedBytes(decoder, std::string(1, byte), keys);
  return {keys.begin(), keys.end()};
}

void ExpectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Decode(c.bytes), c.keys);
    EXPECT_EQ(DecodeBytewise(c.bytes), c.keys);
  }
}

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
      {"\x1b\x1b[15~", {Scan(0x6C)}},  // Alt+F5
      {"\x1b\x1b[6~", {}},             // Alt+Page Down
      {"\x1b[5$.", {kPageUp, "."}},
  });
}

TEST(KeyDecoderTest, ApplicationKeypadGivesItsCharacters) {
  ExpectDecodes({
      {"\x1bOn", {"."}},
      {"\x1bOM", {"\r"}},
      {"\x1bOp\x1bOy", {"0", "9"}},
  });
}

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

TEST(KeyDecoderTest, LoneEscapeOnlyAfterTheTimeout) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, "\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(AwaitsTimeout(decoder));
  ExpireTimeout(decoder, keys);
  EXPECT_EQ(keys, std::deque<Text>{kEsc});
  EXPECT_FALSE(AwaitsTimeout(decoder));
}

TEST(KeyDecoderTest, TwoEscapesAreTwoKeys) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, "\x1b\x1b", keys);
  EXPECT_TRUE(keys.empty());
  ExpireTimeout(decoder, keys);
  EXPECT_EQ(keys, (std::deque<Text>{kEsc, kEsc}));
}

TEST(KeyDecoderTest, EscapeBeforeAnEscapeThatStartsNoSequence) {
  // The first ESC is Esc; the second with the full stop is Alt+full stop,
  // which the PC does not report.
  ExpectDecodes({{"\x1b\x1b.", {kEsc}}, {"\x1b\x1bq", {kEsc, Scan(0x10)}}});
}

TEST(KeyDecoderTest, SequenceSplitAcrossCalls) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  for (const char* part : {"\x1b", "[", "6"}) {
    FeedBytes(decoder, part, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(AwaitsTimeout(decoder));
  }
  FeedBytes(decoder, "~.", keys);
  EXPECT_EQ(keys, (std::deque<Text>{kPageDown, "."}));
  EXPECT_FALSE(AwaitsTimeout(decoder));
}

TEST(KeyDecoderTest, ExpiredSequenceLeavesNothingBehind) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, "\x1b[6", keys);
  ExpireTimeout(decoder, keys);
  EXPECT_TRUE(keys.empty());
  FeedBytes(decoder, "~.", keys);
  EXPECT_EQ(keys, (std::deque<Text>{"~", "."}));
}

TEST(KeyDecoderTest, IncompleteUtf8WaitsForItsRest) {
  KeyDecoder decoder;
  std::deque<Text> keys;
  FeedBytes(decoder, "\xc3", keys);
  EXPECT_TRUE(keys.empty());
  FeedBytes(decoder, "\xa4", keys);
  EXPECT_EQ(keys, std::deque<Text>{Cp437("ä")});
}

}  // namespace
