// The key decoder with the key strings of a terminal's description: real
// entries whose strings mean other keys in the built-in tables, or nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/key_decoder.h"
#include "core/terminal_keys.h"
#include "tests/key_strings.h"

namespace {

using EntryStrings = std::vector<std::pair<std::string, std::string>>;

const Text kF1 = Scan(0x3B);
const Text kF6 = Scan(0x40);

// As the terminfo database of ncurses has them.
const EntryStrings kCons25 = {
    {"knp", "\x1b[G"},   {"kpp", "\x1b[I"},   {"kf1", "\x1b[M"},
    {"kf5", "\x1b[Q"},   {"kf6", "\x1b[R"},   {"kf13", "\x1b[Y"},
    {"kf14", "\x1b[Z"},  {"kf15", "\x1b[a"},  {"kcuu1", "\x1b[A"},
    {"khome", "\x1b[H"}, {"kich1", "\x1b[L"},
};
const EntryStrings kNtConsole = {
    {"knp", "\x1b[T"},
    {"kpp", "\x1b[S"},
    {"kf1",
     "\x1b"
     "F1"},
    {"kf5",
     "\x1b"
     "F5"},
    {"kf13",
     "\x1b"
     "FD"},
    {"kdch1", "\x7f"},
    {"kend", "\x1b[U"},
};
const EntryStrings kVt420 = {
    {"knp", "\x1b[6~"},  {"kpp", "\x1b[5~"},  {"kf1", "\x1bOP"},
    {"kf5", "\x1b[17~"}, {"kf6", "\x1b[18~"},
};
const EntryStrings kSun = {
    {"knp", "\x1b[222z"},
    {"kpp", "\x1b[216z"},
    {"kf5", "\x1b[228z"},
    {"kdch1", "\x7f"},
};
const EntryStrings kLinux = {
    {"knp", "\x1b[6~"},  {"kpp", "\x1b[5~"},   {"kf1", "\x1b[[A"},
    {"kf5", "\x1b[[E"},  {"kf11", "\x1b[23~"}, {"kf13", "\x1b[25~"},
    {"kcub1", "\x1b[D"}, {"kcbt", "\x1b[Z"},
};
// Terminals set to 8-bit controls: their strings begin with the 8-bit CSI.
const EntryStrings kQ306EightBit = {
    {"knp",
     "\x9b"
     "6~"},
    {"kpp",
     "\x9b"
     "5~"},
    {"kf1",
     "\x9b"
     "17~"},
    {"kf5",
     "\x9b"
     "21~"},
    {"kcuu1",
     "\x9b"
     "A"},
};
const EntryStrings kAmigaEightBit = {
    {"knp", "\x9bS"},
    {"kpp", "\x9bT"},
    {"kf1",
     "\x9b"
     "0~"},
    {"kf5",
     "\x9b"
     "4~"},
    {"kf13",
     "\x9b"
     "10~"},
};
const EntryStrings kD211 = {
    {"kf1",
     "\x9b"
     "001z"},
    {"kf5",
     "\x9b"
     "005z"},
    {"kcuu1",
     "\x9b"
     "A"},
};
// The decoder is expected to leave these bytes as they are: a backspace must not turn into an
// arrow, even though the entry says so.
const EntryStrings kAdm3a = {
    // arrows that are control characters
    {"kcub1", "\b"},
    {"kcud1", "\n"},
    {"kcuf1", "\f"},
    {"kcuu1", "\x0b"},
};

// |entry| is borrowed from the tables above; null stands for a terminal without an entry.
struct Case {
  const char* terminal;
  const EntryStrings* entry;
  std::string bytes;
  std::vector<Text> keys;
};

constexpr KeyTime kNow{};

std::vector<Text> Decode(const EntryStrings& entry, const std::string& bytes,
                         bool bytewise) {
  KeyDecoder decoder;
  LearnTerminalKeys(decoder, entry);
  std::deque<Text> keys;
  if (bytewise) {
    for (const char byte : bytes) {
      FeedBytes(decoder, std::string(1, byte), kNow, keys);
    }
  } else {
    FeedBytes(decoder, bytes, kNow, keys);
  }
  EXPECT_FALSE(KeyDeadline(decoder).has_value());
  return {keys.begin(), keys.end()};
}

TEST(KeyDecoderEntryTest, EntryStringsWinAndTablesServeTheRest) {
  const Case kCases[] = {
      // ESC[G is keypad 5 of the Linux console, ESC[M a mouse report.
      {"cons25", &kCons25, "\x1b[G", {kPageDown}},
      {"cons25", &kCons25, "\x1b[I", {kPageUp}},
      {"cons25", &kCons25, "\x1b[Q", {kF5}},
      {"cons25", &kCons25, "\x1b[M.", {kF1, "."}},
      {"cons25", &kCons25, "\x1b[Y", {Scan(0x54)}},  // Shift+F1
      // Shifted F keys give way where the tables know the string.
      {"cons25", &kCons25, "\x1b[Z", {Scan(0x0F)}},  // Shift+Tab
      {"cons25", &kCons25, "\x1b[a", {Scan(0x48)}},  // Shift+Up
      {"cons25", &kCons25, "\x1b[6~\x1b[15~", {kPageDown, kF5}},
      {"ntconsole", &kNtConsole, "\x1b[T\x1b[S", {kPageDown, kPageUp}},
      {"ntconsole",
       &kNtConsole,
       "\x1b"
       "F5\x1b"
       "F1",
       {kF5, kF1}},
      {"ntconsole",
       &kNtConsole,
       "\x1b"
       "FD",
       {Scan(0x54)}},
      {"ntconsole", &kNtConsole, "\x7f", {"\x7f"}},
      {"ntconsole",
       &kNtConsole,
       "\x1b"
       "f",
       {Scan(0x21)}},                                      // Alt+F
      {"ntconsole", &kNtConsole, "\x1b[U", {Scan(0x4F)}},  // End
      // ESC[17~ is F6 on a PC keyboard's terminal, F5 on a VT420.
      {"vt420", &kVt420, "\x1b[17~\x1b[18~", {kF5, kF6}},
      {"vt420", &kVt420, "\x1b[6~\x1b[5~", {kPageDown, kPageUp}},
      {"sun", &kSun, "\x1b[222z\x1b[216z\x1b[228z", {kPageDown, kPageUp, kF5}},
      {"linux", &kLinux, "\x1b[[E\x1b[6~", {kF5, kPageDown}},
      {"linux", &kLinux, "\x1b[25~", {Scan(0x56)}},  // Shift+F3 there
      {"linux", &kLinux, "\x1b[Z", {Scan(0x0F)}},    // not a key it learns
      {"adm3a", &kAdm3a, "\b\n\f\x0b", {"\b", "\n", "\f", "\x0b"}},
      {"Q306-8-pc",
       &kQ306EightBit,
       "\x9b"
       "6~\x9b"
       "5~\x9b"
       "21~\x9b"
       "17~",
       {kPageDown, kPageUp, kF5, kF1}},
      {"Q306-8-pc",
       &kQ306EightBit,
       "\x9b"
       "A.",
       {Scan(0x48), "."}},
      {"amiga-8bit",
       &kAmigaEightBit,
       "\x9bS\x9bT\x9b"
       "4~",
       {kPageDown, kPageUp, kF5}},
      {"amiga-8bit",
       &kAmigaEightBit,
       "\x9b"
       "10~",
       {Scan(0x54)}},  // Shift+F1
      {"d211",
       &kD211,
       "\x9b"
       "005z\x9b"
       "001z",
       {kF5, kF1}},
      // Esc merged with the key after it, also a key of the entry's.
      {"ntconsole",
       &kNtConsole,
       "\x1b\x1b"
       "F5",
       {kEsc, kF5}},
      {"cons25", &kCons25, "\x1b\x1b[G", {kEsc, kPageDown}},
      // Keypad 5 is no key of the PC's.
      {"no entry", nullptr, "\x1b[G\x1b[17~", {kF6}},
  };
  const EntryStrings kNone;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.terminal) + " " +
                 testing::PrintToString(c.bytes));
    const EntryStrings& entry = c.entry != nullptr ? *c.entry : kNone;
    EXPECT_EQ(Decode(entry, c.bytes, false), c.keys);
    EXPECT_EQ(Decode(entry, c.bytes, true), c.keys) << "byte by byte";
  }
}

TEST(KeyDecoderEntryTest, StartOfALongerStringWaitsForTheDeadline) {
  KeyDecoder decoder;
  LearnTerminalKeys(decoder, kNtConsole);
  std::deque<Text> keys;
  // ESC F alone is Alt+F, but it may still become F5.
  FeedBytes(decoder,
            "\x1b"
            "F",
            kNow, keys);
  EXPECT_TRUE(keys.empty());
  ASSERT_TRUE(KeyDeadline(decoder).has_value());
  PassTime(decoder, *KeyDeadline(decoder), keys);
  EXPECT_EQ(keys, std::deque<Text>{Scan(0x21)});
  EXPECT_FALSE(KeyDeadline(decoder).has_value());

  keys.clear();
  FeedBytes(decoder, "\x1b", kNow, keys);
  PassTime(decoder, kNow + kKeyByteGap, keys);
  EXPECT_EQ(keys, std::deque<Text>{kEsc});

  // The rest of F5 up to 80 ms later still makes it F5.
  keys.clear();
  FeedBytes(decoder, "\x1b", kNow, keys);
  FeedBytes(decoder, "F", kNow + std::chrono::milliseconds(80), keys);
  PassTime(decoder, kNow + std::chrono::milliseconds(150), keys);
  FeedBytes(decoder, "5", kNow + std::chrono::milliseconds(160), keys);
  EXPECT_EQ(keys, std::deque<Text>{kF5});

  // An 8-bit CSI that begins the entry's strings waits for them too, and
  // alone is no key.
  LearnTerminalKeys(decoder, kAmigaEightBit);
  keys.clear();
  FeedBytes(decoder, "\x9b", kNow, keys);
  EXPECT_TRUE(KeyDeadline(decoder).has_value());
  PassTime(decoder, kNow + kKeyByteGap, keys);
  FeedBytes(decoder, ".", kNow + kKeyByteGap, keys);
  EXPECT_EQ(keys, std::deque<Text>{"."});
}

TEST(KeyDecoderEntryTest, LongestStringWins) {
  KeyDecoder decoder;
  LearnTerminalKeys(decoder, {{"knp", "\x1b[G"}, {"kpp", "\x1b[Gx"}});
  std::deque<Text> keys;
  FeedBytes(decoder, "\x1b[Gx\x1b[G", kNow, keys);
  EXPECT_EQ(keys, std::deque<Text>{kPageUp});
  PassTime(decoder, kNow + kKeyByteGap, keys);
  EXPECT_EQ(keys, (std::deque<Text>{kPageUp, kPageDown}));
}

TEST(KeyDecoderEntryTest, LearningAgainReplacesTheEntry) {
  KeyDecoder decoder;
  LearnTerminalKeys(decoder, kCons25);
  LearnTerminalKeys(decoder, {});
  std::deque<Text> keys;
  FeedBytes(decoder, "\x1b[G\x1b[17~", kNow, keys);
  EXPECT_EQ(keys, std::deque<Text>{kF6});
}

}  // namespace
