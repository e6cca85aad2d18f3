// A list file written in UTF-8 (byte order mark and umlauts) on the screen
// and in the command, and the keys of terminals whose description names
// strings that the built-in tables read otherwise.
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

// The status line row 11 exactly, centring blanks included.
std::string StatusRow(const TmuxSession& session) {
  return CellsOf(session.Rows()[10], 3, 78);
}

// Cells of a UTF-8 text on the screen: one a character.
int Width(const std::string& utf8) {
  int width = 0;
  for (const char byte : utf8) width += (byte & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

std::string Centred(const std::string& text) {
  const int width = Width(text);
  const int left = (76 - width) / 2;
  return std::string(left, ' ') + text + std::string(76 - width - left, ' ');
}

// Waits until the status line holds |text|, centred.
void ExpectStatusRowSoon(const TmuxSession& session, const std::string& text) {
  const std::string want = Centred(text);
  session.WaitUntil([&] { return StatusRow(session) == want; });
  EXPECT_EQ(StatusRow(session), want) << session.Screen();
}

TEST(EncodingTest, Utf8LinesShowTheirCharactersAndRunWithTheirBytes) {
  TmuxSession session;
  const std::string kCopy =
      "echo Gr\xC3\xB6\xC3\x9F"
      "e; cat \"%PWD%\\Folien f\xC3\xBCr Anna.txt\"";
  std::string umlauts;
  for (int i = 0; i < 38; ++i) umlauts += "\xC3\xA4\xE2\x94\x80";  // ä─
  session.WriteFile("Folien f\xC3\xBCr Anna.txt", "Inhalt\n");
  session.WriteListFile("\xEF\xBB\xBF" + kCopy + "\r\n" +  //
                        umlauts + "\r\n" +
                        // code page 437, as a DOS editor saved it
                        "Gr\x94\xE1"
                        "e f\x81r Anna \xC4\r\n" +
                        "5 \xE2\x82\xAC\r\n");
  ASSERT_TRUE(session.Start());
  // No trace of the byte order mark, and centred by its characters.
  ExpectStatusRowSoon(session, kCopy);

  // The command has the line's own bytes: the word and the file name with
  // their umlauts as the file system spells them.
  session.SendText(".");
  const std::string kOutput =
      "Gr\xC3\xB6\xC3\x9F"
      "e\nInhalt\n";
  const auto output = [&] {
    return session.ReadFile(session.TempDirectory() / "~OUT.TXT");
  };
  session.WaitUntil([&] { return output() == kOutput; });
  EXPECT_EQ(output(), kOutput)
      << session.ReadFile(session.TempDirectory() / "~ERR.TXT").value_or("");

  // 76 characters fill the line whole, though they are 190 bytes.
  ASSERT_EQ(Width(umlauts), 76);
  ExpectStatusRowSoon(session, umlauts);
  session.SendKeys({"NPage"});
  ExpectStatusRowSoon(session,
                      "Gr\xC3\xB6\xC3\x9F"
                      "e f\xC3\xBCr Anna \xE2\x94\x80");
  session.SendKeys({"NPage"});
  ExpectStatusRowSoon(session, "5 ?");  // no euro sign in code page 437
}

// What older Notepad saves as "Unicode": UTF-16 little-endian with its byte
// order mark. The lines are those of a UTF-8 list.
TEST(EncodingTest, Utf16ListRunsAsItsUtf8Lines) {
  TmuxSession session;
  const std::u16string kLines =
      u"echo Gr\u00F6\u00DFe > \"%PWD%\\f\u00FCr Anna.txt\"\r\nzwei\r\n";
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : kLines) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  session.WriteListFile(bytes);
  ASSERT_TRUE(session.Start());
  ExpectStatusRowSoon(session,
                      "echo Gr\xC3\xB6\xC3\x9F"
                      "e > \"%PWD%\\f\xC3\xBCr Anna.txt\"");
  session.SendText(".");
  const auto written = [&] {
    return session.ReadFile(session.WorkDirectory() / "f\xC3\xBCr Anna.txt");
  };
  session.WaitUntil([&] {
    return written() ==
           "Gr\xC3\xB6\xC3\x9F"
           "e\n";
  });
  EXPECT_EQ(written(),
            "Gr\xC3\xB6\xC3\x9F"
            "e\n")
      << session.ReadFile(session.TempDirectory() / "~ERR.TXT").value_or("");
  // The second entry begins with no line feed of the first.
  ExpectStatusRowSoon(session, "zwei");
}

struct TerminalKeys {
  const char* term;
  const char* page_down;
  const char* page_up;
  const char* f5;
};

// Each terminal's own strings; ESC[G is keypad 5 on the Linux console, and
// ESC[17~ is F6 where the keyboard is a PC's.
TEST(TerminalKeysTest, StringsOfTheTerminalDescription) {
  const TerminalKeys kTerminals[] = {
      {"cons25", "\033[G", "\033[I", "\033[Q"},
      {"ntconsole", "\033[T", "\033[S", "\033F5"},
      {"vt420", "\033[6~", "\033[5~", "\033[17~"},
      {"sun", "\033[222z", "\033[216z", "\033[228z"},
  };
  for (const TerminalKeys& terminal : kTerminals) {
    SCOPED_TRACE(terminal.term);
    TmuxSession session;
    session.SetEnvironment("TERM", terminal.term);
    session.WriteListFile(std::vector<std::string>{"eins", "zwei", "drei"});
    ASSERT_TRUE(session.Start());
    ExpectStatusRowSoon(session, "eins");
    session.SendBytes(terminal.page_down);
    ExpectStatusRowSoon(session, "zwei");
    session.SendBytes(terminal.page_up);
    session.SendBytes(terminal.page_up);
    ExpectStatusRowSoon(session, "drei");
    session.SendBytes(terminal.f5);
    ExpectStatusRowSoon(session, "Beenden?");
  }
}

// Where TERM names no such terminal, the same strings stay what the tables
// make of them: keypad 5 and F6 are no keys of the program.
TEST(TerminalKeysTest, OtherTerminalsKeepTheBuiltInReading) {
  TmuxSession session;
  session.WriteListFile(std::vector<std::string>{"eins", "zwei"});
  ASSERT_TRUE(session.Start());
  ExpectStatusRowSoon(session, "eins");
  const std::string before = session.Screen();
  const int bells = session.BellCount();
  session.SendBytes("\033[G\033[17~");
  EXPECT_TRUE(session.WaitForBell(bells)) << "F6 is answered with a beep";
  ExpectScreenKept(session, before);
  session.SendBytes("\033[6~");
  ExpectStatusRowSoon(session, "zwei");
}

}  // namespace
