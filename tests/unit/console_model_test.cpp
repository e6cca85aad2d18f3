/*
 * Drives a model of a text screen with 25 rows and 80 columns, and checks the cells, the write
 * position, the touched bits, the transcript and the counts of bells and scrolls. Rows 1 to 24
 * scroll while row 25 stays in place, and column 81 stands for a full row whose line change is
 * still due. Tests start from a blank model or from Lettered, whose rows A to Y show which row
 * moved where. The parameterized suites run the same steps over tables of positions, numbers and
 * colours.
 */
#include "core/console_model.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/console_text.h"

namespace {

std::string Repeat(char c, int count) { return std::string(count, c); }

// Row text without its trailing blanks.
std::string Trimmed(const ConsoleModel& console, int row) {
  std::string text = RowText(console, row);
  // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Every row filled with its own letter, so moves show.
ConsoleModel Lettered() {
  ConsoleModel console;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Sets the cells directly, so the write position, touched bits and transcript stay those of
      // a new model.
      console.cells[CellIndex(row, column)].character =
          static_cast<unsigned char>('A' + row - 1);
    }
  }
  return console;
}

void ExpectPosition(const ConsoleModel& console, int row, int column) {
  EXPECT_EQ(console.row, row);
  EXPECT_EQ(console.column, column);
}

// The 80th character leaves the position in column 81 of the same row. What follows settles the
// line change: an x goes to row 4, column 1, while a line end uses the change up and adds no
// second one.
TEST(ConsoleModel, EightyCharactersLeaveTheDeferredWrap) {
  ConsoleModel console;
  LocateCursor(console, 3, 1);
  WriteText(console, Repeat('a', 80));
  ExpectPosition(console, 3, 81);
  EXPECT_EQ(RowText(console, 3), Repeat('a', 80));

  // The copy lets both continuations start from the same column 81.
  ConsoleModel with_x = console;
  WriteText(with_x, "x");
  EXPECT_EQ(CellAt(with_x, 4, 1).character, 'x');
  ExpectPosition(with_x, 4, 2);

  WriteLine(console, "");
  ExpectPosition(console, 4, 1);
}

// A full row and its line end give a single CR LF, with none for the wrap.
TEST(ConsoleModel, WriteLineAfterAFullRowEndsOneLine) {
  ConsoleModel console;
  WriteLine(console, Repeat('a', 80));
  ExpectPosition(console, 2, 1);
  EXPECT_EQ(console.transcript, Repeat('a', 80) + "\r\n");
}

// The length of a text written from row 5, column 75, the cell where it must start, and the
// position after it.
struct FitCase {
  int length;
  int first_row;
  int first_column;
  int end_row;
  int end_column;
};

class FitRuleTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitRuleTest, TextThatDoesNotFitStartsOnTheNextRow) {
  const FitCase& c = GetParam();
  ConsoleModel console;
  LocateCursor(console, 5, 75);
  WriteText(console, Repeat('z', c.length));
  EXPECT_EQ(CellAt(console, c.first_row, c.first_column).character, 'z');
  ExpectPosition(console, c.end_row, c.end_column);
}

// Columns 75 to 80 hold six characters. Six fit and end in column 81, five end in column 80, and
// ten move to row 6 as a whole and end in column 11.
INSTANTIATE_TEST_SUITE_P(FromColumn75, FitRuleTest,
                         testing::Values(FitCase{10, 6, 1, 6, 11},
                                         FitCase{6, 5, 75, 5, 81},
                                         FitCase{5, 5, 75, 5, 80}));

// A text that starts in column 1 is split rather than moved: 82 characters fill row 1 and put the
// last two on row 2.
TEST(ConsoleModel, LongTextFromColumnOneWrapsWithoutFitRule) {
  ConsoleModel console;
  WriteText(console, Repeat('a', 80) + "bc");
  EXPECT_EQ(Trimmed(console, 2), "bc");
  ExpectPosition(console, 2, 3);
}

TEST(ConsoleModel, EmptyTextChangesNothingAlsoInColumn81) {
  ConsoleModel console;
  WriteText(console, Repeat('a', 80));
  // Drops the traces of the first write, so whatever is found later comes from the empty text.
  console.touched.reset();
  console.transcript.clear();
  const ConsoleModel before = console;
  WriteText(console, "");
  ExpectPosition(console, 1, 81);
  EXPECT_EQ(console.cells, before.cells);
  EXPECT_TRUE(console.touched.none());
  EXPECT_EQ(console.transcript, "");
}

// The tests start on row 10, so an end row of 11 means that the tab had to end the line before
// writing its blanks.
struct TabCase {
  int start_column;
  int target;
  int blanks;
  int end_row;
  int end_column;
};

class TabToTest : public testing::TestWithParam<TabCase> {};

TEST_P(TabToTest, WritesBlanksUpToTheColumn) {
  const TabCase& c = GetParam();
  ConsoleModel console = Lettered();
  LocateCursor(console, 10, c.start_column);
  TabTo(console, static_cast<std::int16_t>(c.target));
  ExpectPosition(console, c.end_row, c.end_column);
  EXPECT_EQ(console.touched.count(), static_cast<std::size_t>(c.blanks));
  const bool new_line = c.end_row != 10;
  EXPECT_EQ(console.transcript,
            (new_line ? "\r\n" : "") + Repeat(' ', c.blanks));
  // The cell at the end position must still hold its letter, which shows that no blank too many
  // was written. Without the condition, cases that end in column 1 would look up column 0.
  if (c.blanks > 0) {
    EXPECT_EQ(CellAt(console, c.end_row, c.end_column - 1).character, ' ');
    EXPECT_NE(CellAt(console, c.end_row, c.end_column).character, ' ');
  }
}

// Targets past 80 wrap round: 81 acts as column 1 and 160 as column 80. Targets below 1 act as
// column 1, so from column 5 they only change the line. From column 40 the target 34 lies behind,
// so the tab goes to row 11 and writes 33 blanks there.
INSTANTIATE_TEST_SUITE_P(
    Columns, TabToTest,
    testing::Values(TabCase{1, 34, 33, 10, 34}, TabCase{34, 34, 0, 10, 34},
                    TabCase{40, 34, 33, 11, 34}, TabCase{1, 32, 31, 10, 32},
                    TabCase{5, 0, 0, 11, 1}, TabCase{5, -7, 0, 11, 1},
                    TabCase{1, 81, 0, 10, 1}, TabCase{1, 160, 79, 10, 80}));

// Column 81 lies beyond the target, so the line ends once, and two blanks on row 2 lead to column
// 3.
TEST(ConsoleModel, TabToFromColumn81EndsTheLine) {
  ConsoleModel console;
  WriteText(console, Repeat('a', 80));
  TabTo(console, 3);
  ExpectPosition(console, 2, 3);
}

struct NumberCase {
  std::int16_t value;
  const char* text;
};

class WriteNumberLineTest : public testing::TestWithParam<NumberCase> {};

// Zero and positive numbers have a blank where negative ones have the minus, and a blank follows
// either.
TEST_P(WriteNumberLineTest, SignDigitsBlankAndLineEnd) {
  ConsoleModel console;
  WriteNumberLine(console, GetParam().value);
  // The longest text here has seven characters, so eight columns also show that nothing follows
  // the number.
  EXPECT_EQ(RowText(console, 1).substr(0, 8),
            (GetParam().text + Repeat(' ', 8)).substr(0, 8));
  EXPECT_EQ(console.transcript, std::string(GetParam().text) + "\r\n");
  ExpectPosition(console, 2, 1);
}

// The values include both ends of the 16-bit range; the magnitude of -32768 does not itself fit in
// a signed 16-bit number.
INSTANTIATE_TEST_SUITE_P(Values, WriteNumberLineTest,
                         testing::Values(NumberCase{0, " 0 "},
                                         NumberCase{15, " 15 "},
                                         NumberCase{-2, "-2 "},
                                         NumberCase{-32768, "-32768 "},
                                         NumberCase{32767, " 32767 "}));

TEST(ConsoleModel, NumberAfterTheDirectoryMessage) {
  ConsoleModel console;
  WriteText(console, "Fehler beim Pfad ermitteln: ");
  WriteNumberLine(console, 3);
  // One of the two blanks before the 3 ends the message, the other stands in the place of the
  // sign.
  EXPECT_EQ(console.transcript, "Fehler beim Pfad ermitteln:  3 \r\n");
}

// Three cells remain from column 78, too few for the four characters of the number with its
// blanks. It moves to row 2 as a whole, and the line end leads on to row 3.
TEST(ConsoleModel, NumberThatDoesNotFitGoesToTheNextRow) {
  ConsoleModel console;
  LocateCursor(console, 1, 78);
  WriteNumberLine(console, 15);
  EXPECT_EQ(Trimmed(console, 2), " 15");
  ExpectPosition(console, 3, 1);
}

// Rows 2 to 24 move up by one, so B reaches row 1 and X row 23. The new row 24 is blank in the
// current colours, 3 on 1, which makes 0x13.
TEST(ConsoleModel, LineEndOnRow24ScrollsAndLeavesRow25) {
  ConsoleModel console = Lettered();
  SetColor(console, 3, 1);
  LocateCursor(console, 24, 40);
  LineEnd(console);
  ExpectPosition(console, 24, 1);
  EXPECT_EQ(RowText(console, 1), Repeat('B', 80));
  EXPECT_EQ(RowText(console, 23), Repeat('X', 80));
  EXPECT_EQ(RowText(console, 24), Repeat(' ', 80));
  EXPECT_EQ(CellAt(console, 24, 1).attribute, 0x13);
  EXPECT_EQ(RowText(console, 25), Repeat('Y', 80));
  EXPECT_EQ(console.scrolls, 1);
}

// The q replaces the tenth letter of row 25 and stays there, as the scroll moves just the rows
// above.
TEST(ConsoleModel, LineEndOnRow25GoesToRow24AndScrolls) {
  ConsoleModel console = Lettered();
  LocateCursor(console, 25, 10);
  WriteLine(console, "q");
  ExpectPosition(console, 24, 1);
  EXPECT_EQ(RowText(console, 23), Repeat('X', 80));
  EXPECT_EQ(RowText(console, 25), "YYYYYYYYYq" + Repeat('Y', 70));
  EXPECT_EQ(console.scrolls, 1);
}

// The bit of the a moves from row 5 to row 4 with its cell, and the b on row 25 keeps its place.
// The blanked row 24 counts as touched in full, which gives 80 + 2 bits.
TEST(ConsoleModel, ScrollMovesTouchedBitsWithTheCells) {
  ConsoleModel console;
  LocateCursor(console, 5, 3);
  WriteText(console, "a");
  LocateCursor(console, 25, 1);
  WriteText(console, "b");
  LocateCursor(console, 24, 1);
  LineEnd(console);
  for (int column = 1; column <= kScreenColumns; ++column) {
    EXPECT_TRUE(console.touched[CellIndex(24, column)]);
  }
  EXPECT_TRUE(console.touched[CellIndex(4, 3)]);
  EXPECT_TRUE(console.touched[CellIndex(25, 1)]);
  EXPECT_EQ(console.touched.count(), 80u + 2u);
}

// Either colour can be left out: 14 alone keeps background 3 and gives 0x3E, and background 0
// alone keeps foreground 14.
TEST(ConsoleModel, SetColorKeepsTheOmittedColour) {
  ConsoleModel console;
  SetColor(console, 7, 3);
  SetColor(console, 14);
  EXPECT_EQ(console.background, 3);
  EXPECT_EQ(CurrentAttribute(console), 0x3E);
  SetColor(console, std::nullopt, 0);
  EXPECT_EQ(console.foreground, 14);
}

struct AttributeCase {
  int foreground;
  int background;
  int attribute;
};

class AttributeTest : public testing::TestWithParam<AttributeCase> {};

// For 30 on 9 the foreground is 30 - 16 = 14 with the blink bit 0x80, and the background is 9
// modulo 8 = 1, which gives 0x80 + 0x10 + 0x0E = 0x9E.
TEST_P(AttributeTest, BlinkAboveFifteenBackgroundModuloEight) {
  ConsoleModel console;
  SetColor(console, GetParam().foreground, GetParam().background);
  EXPECT_EQ(CurrentAttribute(console), GetParam().attribute);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, AttributeTest,
    testing::Values(AttributeCase{7, 0, 0x07}, AttributeCase{14, 0, 0x0E},
                    AttributeCase{15, 7, 0x7F}, AttributeCase{16, 0, 0x80},
                    AttributeCase{30, 9, 0x9E}, AttributeCase{31, 15, 0xFF}));

TEST(ConsoleModel, ClearScreenInLightGreyOnBlack) {
  ConsoleModel console = Lettered();
  SetColor(console, 12, 4);
  LocateCursor(console, 9, 9);
  SetColor(console, 7, 0);
  ClearScreen(console);
  for (const Cell& cell : console.cells) EXPECT_EQ(cell, (Cell{' ', 0x07}));
  ExpectPosition(console, 1, 1);
  EXPECT_TRUE(console.cleared);
  EXPECT_TRUE(console.touched.all());
}

// The count covers the scrolls since the last clear, so the one before it must not show.
TEST(ConsoleModel, ClearScreenRestartsTheScrollCount) {
  ConsoleModel console;
  LocateCursor(console, 24, 1);
  LineEnd(console);
  ClearScreen(console);
  EXPECT_EQ(console.scrolls, 0);
  LocateCursor(console, 24, 1);
  LineEnd(console);
  EXPECT_EQ(console.scrolls, 1);
}

struct ControlCase {
  int byte;
  int row;
  int column;
  int end_row;
  int end_column;
};

class ControlCharacterTest : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlCharacterTest, MovesTheWritePosition) {
  const ControlCase& c = GetParam();
  ConsoleModel console = Lettered();
  LocateCursor(console, c.row, c.column);
  WriteText(console, std::string(1, static_cast<char>(c.byte)));
  ExpectPosition(console, c.end_row, c.end_column);
}

// Tab stops lie eight columns apart, so 8 leads to 9 and 9 to 17, while 80 leads to 81. Bytes 28
// and 29 move right and left and cross row ends within rows 1 to 24, but stop at the first and
// last cell of that area and at the ends of row 25. Bytes 30 and 31 move up and down and stay put
// on rows 1 and 24 respectively, and on row 25. Bytes 0, 8, 27 and 127 are printed like letters.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlCharacterTest,
    testing::Values(
        ControlCase{7, 5, 10, 5, 10}, ControlCase{9, 5, 1, 5, 9},
        ControlCase{9, 5, 8, 5, 9}, ControlCase{9, 5, 9, 5, 17},
        ControlCase{9, 5, 80, 5, 81}, ControlCase{10, 5, 10, 6, 1},
        ControlCase{13, 5, 10, 6, 1}, ControlCase{13, 25, 10, 24, 1},
        ControlCase{11, 5, 10, 1, 1}, ControlCase{12, 5, 10, 1, 1},
        ControlCase{28, 5, 10, 5, 11}, ControlCase{28, 5, 80, 6, 1},
        ControlCase{28, 24, 80, 24, 80}, ControlCase{28, 25, 80, 25, 80},
        ControlCase{29, 5, 10, 5, 9}, ControlCase{29, 5, 1, 4, 80},
        ControlCase{29, 1, 1, 1, 1}, ControlCase{29, 25, 1, 25, 1},
        ControlCase{30, 5, 10, 4, 10}, ControlCase{30, 1, 10, 1, 10},
        ControlCase{30, 25, 10, 25, 10}, ControlCase{31, 5, 10, 6, 10},
        ControlCase{31, 24, 10, 24, 10}, ControlCase{31, 25, 10, 25, 10},
        ControlCase{0, 5, 10, 5, 11}, ControlCase{8, 5, 10, 5, 11},
        ControlCase{27, 5, 10, 5, 11}, ControlCase{127, 5, 10, 5, 11}));

TEST(ConsoleModel, BellSoundsAndWritesNothing) {
  ConsoleModel console;
  WriteText(console, "\a\a");
  EXPECT_EQ(console.bells, 2);
  EXPECT_TRUE(console.touched.none());
  EXPECT_EQ(console.transcript, "\a\a");
}

// The form feed removes the ab and goes to row 1, column 1, where the c lands. SetColor leaves the
// background at 0, hence 0x0A in the last cell.
TEST(ConsoleModel, FormFeedClearsInTheCurrentColours) {
  ConsoleModel console = Lettered();
  SetColor(console, 10);
  WriteText(console, "ab\fc");
  EXPECT_EQ(Trimmed(console, 1), "c");
  EXPECT_EQ(Trimmed(console, 25), "");
  EXPECT_EQ(CellAt(console, 25, 80).attribute, 0x0A);
  EXPECT_TRUE(console.cleared);
}

// After ab the tab fills columns 3 to 8, so the c lands in column 9 and the B of the row remains
// in column 10. The transcript receives the six blanks instead of the tab byte.
TEST(ConsoleModel, TabWritesBlanksInTheCurrentColours) {
  ConsoleModel console = Lettered();
  SetColor(console, 14);
  LocateCursor(console, 2, 1);
  WriteText(console, "ab\tc");
  EXPECT_EQ(RowText(console, 2).substr(0, 10), "ab      cB");
  EXPECT_EQ(CellAt(console, 2, 5).attribute, 0x0E);
  EXPECT_EQ(console.transcript, "ab      c");
}

TEST(ConsoleModel, OtherLowBytesArePrinted) {
  ConsoleModel console;
  // The NUL is added by count, because a string made from a plain literal would end before it.
  WriteText(console, std::string("\x01\x1B\x7F", 3) + std::string(1, '\0'));
  EXPECT_EQ(RowText(console, 1).substr(0, 4),
            std::string("\x01\x1B\x7F", 3) + std::string(1, '\0'));
}

// Starting on row 25 moves the position to row 24 at once but leaves the scroll due. The next
// operation carries it out before its own work, so SetColor blanks row 24 in 0x07 and not in its
// new 0x13. The WriteText at the end shows that the scroll happens once.
TEST(ConsoleModel, StartOnRow25ScrollsBeforeTheFirstOperation) {
  ConsoleModel console = Lettered();
  TakeStartPosition(console, 25, 10);
  ExpectPosition(console, 24, 10);
  EXPECT_EQ(console.scrolls, 0);
  SetColor(console, 3, 1);
  EXPECT_EQ(console.scrolls, 1);
  EXPECT_EQ(RowText(console, 1), Repeat('B', 80));
  EXPECT_EQ(RowText(console, 24), Repeat(' ', 80));
  EXPECT_EQ(CellAt(console, 24, 1).attribute, 0x07);  // colours before SetColor
  EXPECT_EQ(RowText(console, 25), Repeat('Y', 80));
  ExpectPosition(console, 24, 10);
  WriteText(console, "x");
  EXPECT_EQ(console.scrolls, 1);
}

TEST(ConsoleModel, StartAboveRow25LeavesNothingPending) {
  ConsoleModel console;
  TakeStartPosition(console, 7, 12);
  ExpectPosition(console, 7, 12);
  // Acts as the first operation, which would carry out a scroll still due.
  SetColor(console, 3);
  EXPECT_EQ(console.scrolls, 0);
}

// Here the scroll happens within the call, and the column becomes 1 instead of being kept as at
// the start. From row 12 the position is taken as given.
TEST(ConsoleModel, PositionAfterCommandOnRow25EndsTheLineAtOnce) {
  ConsoleModel console = Lettered();
  TakePositionAfterCommand(console, 25, 7);
  ExpectPosition(console, 24, 1);
  EXPECT_EQ(console.scrolls, 1);
  EXPECT_EQ(RowText(console, 25), Repeat('Y', 80));

  TakePositionAfterCommand(console, 12, 7);
  ExpectPosition(console, 12, 7);
  EXPECT_EQ(console.scrolls, 1);
}

// LocateCursor leaves no mark, so the number follows the c directly. The tab appears as three
// blanks and the line feed as CR LF.
TEST(ConsoleModel, TranscriptHasPrintedBytesBlanksAndCrLf) {
  ConsoleModel console;
  WriteLine(console, "ab");
  TabTo(console, 4);
  WriteText(console, "c");
  LocateCursor(console, 10, 1);
  WriteNumberLine(console, -2);
  WriteText(console, "d\ne");
  EXPECT_EQ(console.transcript, "ab\r\n   c-2 \r\nd\r\ne");
}

// The digits 0 to 5 fill row 23 and 6789 goes to row 24, where the line feed scrolls once. Then
// next and 76 of the w fill row 24, and the other four wrap and scroll again, which leaves the
// digits on rows 21 and 22 and the position in column 5. The wraps add nothing to the transcript.
TEST(ConsoleModel, TeletypeHasNoFitRuleAndKeepsItsBytes) {
  ConsoleModel console = Lettered();
  LocateCursor(console, 23, 75);
  const std::string bytes = "0123456789\a\r\nnext" + Repeat('w', 80);
  WriteTeletype(console, bytes);
  EXPECT_EQ(console.scrolls, 2);
  EXPECT_EQ(RowText(console, 21).substr(74), "012345");
  EXPECT_EQ(RowText(console, 22).substr(0, 5), "6789X");
  EXPECT_EQ(RowText(console, 23), "next" + Repeat('w', 76));
  EXPECT_EQ(RowText(console, 24), "wwww" + Repeat(' ', 76));
  EXPECT_EQ(RowText(console, 25), Repeat('Y', 80));
  EXPECT_EQ(console.bells, 1);
  EXPECT_EQ(console.transcript, bytes);
  ExpectPosition(console, 24, 5);
}

// The a ends in column 21, and the line feed goes down one row from there, whereas WriteText would
// go on in column 1.
TEST(ConsoleModel, TeletypeLineFeedKeepsTheColumn) {
  ConsoleModel console;
  LocateCursor(console, 3, 20);
  WriteTeletype(console, "a\nb");
  EXPECT_EQ(CellAt(console, 4, 21).character, 'b');
}

// Filling the last cell of row 25 leaves the position in column 81 and scrolls nothing.
TEST(ConsoleModel, RowTextHasEightyBytes) {
  ConsoleModel console;
  LocateCursor(console, 25, 79);
  WriteText(console, "yz");
  EXPECT_EQ(RowText(console, 25), Repeat(' ', 78).append("yz"));
  ExpectPosition(console, 25, 81);
}

}  // namespace
