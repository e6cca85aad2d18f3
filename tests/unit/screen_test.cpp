// The screen procedures on the console model: status line, labels, number
// display, frame, and the two whole screens kept as golden files.
//
// The golden screens tests/e2e/screens/start.txt and confirm.txt belong to
// an inhalt.txt of three lines, each ended by CR LF:
//   viewer /s %PWD%\eins.pps
//   viewer /s %PWD%\zwei.pps
//   viewer /s %PWD%\drei.pps
// Only the first entry shows, since entry 1 is selected after start.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/cp437.h"
#include "screen/frame.h"
#include "screen/number_display.h"
#include "screen/status_line.h"
#include "tests/console_text.h"
#include "tests/golden_screen.h"

namespace {

// The first line of the inhalt.txt above, with %PWD% as it stands there; the raw string keeps the
// backslash.
constexpr std::string_view kFirstEntry = R"(viewer /s %PWD%\eins.pps)";

class ScreenTest : public testing::Test {
 protected:
  // The console is shared by the whole process, so each test starts it anew. The digit glyphs are
  // loaded before any test shows a number or reads the table.
  void SetUp() override {
    Console() = ConsoleModel{};
    LoadDigitGlyphs();
  }

  // Fills |row| with 'X' in colour 5, so that untouched cells stand out.
  static void Scribble(int row) {
    SetColor(5);
    LocateCursor(row, 1);
    WriteText(std::string(kScreenColumns, 'X'));
    // Tests that expect foreground 7 after a procedure rely on this: it is the colour the
    // procedure found.
    SetColor(7);
  }

  // The bytes of |row| from |first| to |last|, both included.
  static std::string Cells(int row, int first, int last) {
    // Columns count from 1 and substr from 0: columns 33 to 48 are 16 bytes from offset 32. In
    // CP437 a byte is a column, which UTF-8 would not give.
    return RowText(Console(), row).substr(first - 1, last - first + 1);
  }

  // Whether every cell of |row| from |first| to |last| has |attribute|.
  static bool AllAttributes(int row, int first, int last,
                            std::uint8_t attribute) {
    for (int column = first; column <= last; ++column) {
      // Compares the whole attribute, so a wrong background or blink fails as well as a wrong
      // foreground.
      if (CellAt(Console(), row, column).attribute != attribute) return false;
    }
    return true;
  }
};

std::vector<std::string> GlyphRows(const ConsoleModel& console) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    rows.push_back(Utf8FromCp437(RowText(console, row)));
  }
  return rows;
}

// One hex digit per cell, the foreground; '?' for a cell that is not on a
// black background or blinks, which no golden screen expects.
std::vector<std::string> ColourRows(const ConsoleModel& console) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string colours;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t attribute = CellAt(console, row, column).attribute;
      // Attributes below 16 are a foreground alone; any background or blink bit makes the value 16
      // or more.
      colours.push_back(attribute < 16 ? "0123456789abcdef"[attribute] : '?');
    }
    rows.push_back(colours);
  }
  return rows;
}

// The main loop's first turn after start.
void BuildStartScreen() {
  // The frame comes first because it blanks the rows that number and status go to. It also leaves
  // light grey set, the colour the number is then drawn in.
  DrawFrame();
  ShowNumber(1);
  ShowStatus(7, Text(kFirstEntry));
  ShowButtonLabels("Beenden", "Starten", Cp437("Auswählen"),
                   Cp437("Auswählen"));
}

void BuildConfirmScreen() {
  // Built on top of the start screen, not on a blank one, so that the longer old labels and status
  // must be overwritten. The two empty labels have to blank both "Auswählen".
  BuildStartScreen();
  ShowStatus(12, "Beenden?");
  ShowButtonLabels("Nein", "Ja", "", "");
}

TEST_F(ScreenTest, WholeScreensMatchTheirGoldenFiles) {
  struct Case {
    const char* file;
    void (*build)();
  };
  const Case cases[] = {
      {"start.txt", BuildStartScreen},
      {"confirm.txt", BuildConfirmScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Console() = ConsoleModel{};
    // Whatever the terminal showed before must not survive the frame.
    SetColor(12, 1);
    // Three full rows and 60 cells of the fourth, in bright red on blue. A cell left over would
    // show as a '#' or, in the colours, as '?'.
    WriteText(std::string(300, '#'));
    c.build();

    GoldenScreen golden;
    std::string error;
    // Stops here on failure, since comparing with a golden screen that did not load would only
    // bury the real error.
    ASSERT_TRUE(LoadGoldenScreen(
        std::string(FOLIENREIHE_SOURCE_DIR) + "/tests/e2e/screens/" + c.file,
        golden, error))
        << error;
    const std::string glyphs = DiffGlyphs(golden, GlyphRows(Console()));
    EXPECT_TRUE(glyphs.empty()) << glyphs;
    // The colours of blanks count too: a blank with the old blue background looks empty in the
    // glyphs.
    const std::string colours =
        DiffColours(golden, ColourRows(Console()), BlankCells::kCompared);
    EXPECT_TRUE(colours.empty()) << colours;
  }
}

TEST_F(ScreenTest, StatusLineIsCentredOrCutAtTheFront) {
  struct Case {
    Text text;
    Text shown;  // columns 3 to 78
  };
  // The field is 76 columns wide. "abc" leaves 73 blanks, 36 before and 37 after, so the odd one
  // goes to the right. A text of 77 is too long by one and keeps its last 74 characters behind
  // "..".
  const Case cases[] = {
      {"", std::string(76, ' ')},
      {"Beenden?", std::string(34, ' ') + "Beenden?" + std::string(34, ' ')},
      {"ab", std::string(37, ' ') + "ab" + std::string(37, ' ')},
      {"abc", std::string(36, ' ') + "abc" + std::string(37, ' ')},
      {std::string(75, 'x'), std::string(75, 'x') + " "},
      {std::string(76, 'x'), std::string(76, 'x')},
      {"<<<" + std::string(74, '='), ".." + std::string(74, '=')},
      {std::string(1000, '<') + std::string(74, '='),
       ".." + std::string(74, '=')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.text.size()));
    Scribble(11);
    ShowStatus(12, c.text);
    EXPECT_EQ(Cells(11, 3, 78), c.shown);
    EXPECT_TRUE(AllAttributes(11, 3, 78, 12));
    // Columns 1, 2, 79 and 80 still hold the X of Scribble, so the procedure writes nothing
    // outside its field.
    EXPECT_EQ(Cells(11, 1, 2), "XX");
    EXPECT_EQ(Cells(11, 79, 80), "XX");
    // The colour found before is set again, while the cursor stays on the status row.
    EXPECT_EQ(Console().foreground, 7);
    EXPECT_EQ(Console().row, 11);
  }
}

TEST_F(ScreenTest, LabelsFillTheirWholeFields) {
  const Text kAuswaehlen = Cp437("Auswählen");
  struct Case {
    Text esc, start, back, forward;
    // Row 14 columns 2-32 and 49-79, row 18 columns 2-30 and 52-79.
    Text esc_field, start_field, back_field, forward_field;
  };
  // clang-format off
  const Case cases[] = {
      {"Beenden", "Starten", kAuswaehlen, kAuswaehlen,
       std::string(24, ' ') + "Beenden", "Starten" + std::string(24, ' '),
       std::string(20, ' ') + kAuswaehlen, kAuswaehlen + std::string(19, ' ')},
      {"Nein", "Ja", "", "", std::string(27, ' ') + "Nein",
       "Ja" + std::string(29, ' '), std::string(29, ' '),
       std::string(28, ' ')},
      // Longer than their fields: cut to the field, the start kept.
      {std::string(31, 'e') + "E", std::string(31, 's') + "S",
       std::string(29, 'b') + "B", std::string(28, 'f') + "F",
       std::string(31, 'e'), std::string(31, 's'), std::string(29, 'b'),
       std::string(28, 'f')},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.esc);
    // The X cells show both what a label fails to blank within its field and what it touches
    // outside.
    Scribble(14);
    Scribble(18);
    ShowButtonLabels(c.esc, c.start, c.back, c.forward);
    EXPECT_EQ(Cells(14, 2, 32), c.esc_field);
    EXPECT_EQ(Cells(14, 49, 79), c.start_field);
    EXPECT_EQ(Cells(18, 2, 30), c.back_field);
    EXPECT_EQ(Cells(18, 52, 79), c.forward_field);
    EXPECT_TRUE(AllAttributes(14, 2, 32, 14));
    EXPECT_TRUE(AllAttributes(14, 49, 79, 14));
    EXPECT_TRUE(AllAttributes(18, 2, 30, 14));
    EXPECT_TRUE(AllAttributes(18, 52, 79, 14));
    // The columns of the drawing and column 80 are not the labels'.
    EXPECT_EQ(Cells(14, 1, 1) + Cells(14, 33, 48) + Cells(14, 80, 80),
              std::string(18, 'X'));
    // 1 + 21 + 1 cells; on row 14 it is 1 + 16 + 1.
    EXPECT_EQ(Cells(18, 1, 1) + Cells(18, 31, 51) + Cells(18, 80, 80),
              std::string(23, 'X'));
    EXPECT_EQ(Console().foreground, 7);
  }
}

TEST_F(ScreenTest, AuswaehlenStandsBesideTheLowerBox) {
  const Text kAuswaehlen = Cp437("Auswählen");
  // One byte for the umlaut, where UTF-8 has two. The columns below are reckoned from these nine:
  // 22 to 30 and 52 to 60.
  ASSERT_EQ(kAuswaehlen.size(), 9u);
  ShowButtonLabels("Beenden", "Starten", kAuswaehlen, kAuswaehlen);
  EXPECT_EQ(Cells(18, 22, 30), kAuswaehlen);
  EXPECT_EQ(Cells(18, 21, 21), " ");
  EXPECT_EQ(Cells(18, 52, 60), kAuswaehlen);
  EXPECT_EQ(Cells(18, 61, 61), " ");
}

// The glyphs in UTF-8, digits 0 to 9, rows top to bottom.
constexpr std::string_view kGlyphs[10][4] = {
    {"▄▀▀▄", "█  █", "█  █", "▀▄▄▀"}, {" ▄█ ", "  █ ", "  █ ", "  █ "},
    {"▄▀▀▄", "  ▄▀", "▄▀  ", "█▄▄▄"}, {"▄▀▀▄", "  ▄▀", "   █", "▀▄▄▀"},
    {" █  ", "█   ", "█▄█▄", "  █ "}, {"█▀▀▀", "█▄▄ ", "   █", "▀▄▄▀"},
    {"▄▀▀▄", "█▄▄ ", "█  █", "▀▄▄▀"}, {"▀▀▀█", "  █ ", " █  ", "█   "},
    {"▄▀▀▄", "▀▄▄▀", "█  █", "▀▄▄▀"}, {"▄▀▀▄", "█  █", " ▀▀█", "▀▄▄▀"},
};

// The table as the screen shows it: each digit in the units place of rows
// scribbled over, where a cell of another width than four would show.
TEST_F(ScreenTest, DigitTableHoldsFourWideCells) {
  for (int digit = 0; digit < 10; ++digit) {
    for (int row = 6; row <= 9; ++row) Scribble(row);
    ShowNumber(digit);
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(testing::Message() << "digit " << digit << " row " << row);
      EXPECT_EQ(Cells(6 + row, 41, 44), Cp437(kGlyphs[digit][row]));
      EXPECT_EQ(Cells(6 + row, 45, 45), "X");
    }
  }
}

// Where the console shows every block as one whole cell (a terminal outside
// UTF-8), the digits are whole blocks five rows high, down to the blank row
// under them: each differs from every other in three cells or more, seen
// from the back of the room, and 8 shows its two holes.
TEST_F(ScreenTest, WholeBlockDigitsStayApartWithoutHalfBlocks) {
  LoadDigitGlyphs(DigitCells::kWholeBlocks);
  std::vector<std::string> lit(10);  // '#' for a block, '.' for a blank
  for (int digit = 0; digit < 10; ++digit) {
    SCOPED_TRACE(digit);
    for (int row = 6; row <= 11; ++row) Scribble(row);
    ShowNumber(digit * 11);
    for (int row = 6; row <= 10; ++row) {
      EXPECT_EQ(Cells(row, 36, 39), Cells(row, 41, 44));
      EXPECT_EQ(Cells(row, 45, 45), "X");
      for (const char cell : Cells(row, 41, 44)) {
        ASSERT_TRUE(cell == ' ' || cell == '\xDB') << row;  // blank or █
        lit[digit] += cell == ' ' ? '.' : '#';
      }
    }
    EXPECT_EQ(Cells(11, 36, 44), std::string(9, 'X'));  // the status row
  }
  for (int a = 0; a < 10; ++a) {
    for (int b = a + 1; b < 10; ++b) {
      int differing = 0;
      for (std::size_t i = 0; i < lit[a].size(); ++i) {
        differing += lit[a][i] != lit[b][i];
      }
      EXPECT_GE(differing, 3) << a << " and " << b;
    }
  }
  // clang-format off
  EXPECT_EQ(lit[8], "####" "#..#" "####" "#..#" "####");
  // clang-format on
}

TEST_F(ScreenTest, NumberShowsItsTwoLowestDigitsWithLeadingZero) {
  // 1 to 20 covers every units digit twice; 100 must show as 00 and 123 as 23, since n / 10 % 10
  // drops the hundreds.
  std::vector<int> numbers;
  for (int n = 1; n <= 20; ++n) numbers.push_back(n);
  numbers.push_back(100);
  numbers.push_back(123);
  for (int n : numbers) {
    SCOPED_TRACE(n);
    Console() = ConsoleModel{};
    // The number takes the colour that is set, as the attributes below confirm, and leaves it set.
    SetColor(10);
    ShowNumber(n);
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(Utf8FromCp437(Cells(6 + row, 36, 39)),
                kGlyphs[n / 10 % 10][row]);
      // Column 40 is the gap between the digits and is not part of either.
      EXPECT_EQ(Cells(6 + row, 40, 40), " ");
      EXPECT_EQ(Utf8FromCp437(Cells(6 + row, 41, 44)), kGlyphs[n % 10][row]);
      EXPECT_TRUE(AllAttributes(6 + row, 36, 39, 10));
      EXPECT_TRUE(AllAttributes(6 + row, 41, 44, 10));
    }
    EXPECT_EQ(Console().foreground, 10);
    // The tens digit comes last, bottom row last.
    EXPECT_EQ(Console().row, 9);
    // One past the tens digit's last column, 39. The units digit, in columns 41 to 44, must have
    // been drawn before it.
    EXPECT_EQ(Console().column, 40);
  }
}

TEST_F(ScreenTest, NextNumberLeavesNoStrayCell) {
  // From 16 to 17 the second row changes from "█▄▄ " to "  █ ", so a glyph's blanks must be
  // written as well, or the old left edge would stay.
  const std::pair<int, int> steps[] = {{8, 9}, {16, 17}, {9, 10}, {20, 1},
                                       {7, 8}, {6, 7},   {18, 19}};
  for (const auto& [from, to] : steps) {
    SCOPED_TRACE(testing::Message() << from << " to " << to);
    Console() = ConsoleModel{};
    ShowNumber(to);
    const std::vector<std::string> fresh = GlyphRows(Console());
    Console() = ConsoleModel{};
    ShowNumber(from);
    ShowNumber(to);
    // The screen with a number drawn over another must equal the one drawn on a blank console.
    EXPECT_EQ(GlyphRows(Console()), fresh);
  }
}

TEST_F(ScreenTest, FrameLeavesTheOtherRowsBlank) {
  // Blue background and a screen full of X: the frame must reset both, whatever colours were set
  // before it.
  SetColor(12, 1);
  for (int row = 1; row <= kScreenRows; ++row) Scribble(row);
  DrawFrame();
  for (int row : {3, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23, 24, 25}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowText(Console(), row), std::string(kScreenColumns, ' '));
    EXPECT_TRUE(AllAttributes(row, 1, kScreenColumns, 0x07));
  }
}

TEST_F(ScreenTest, LaserMarkIsTheOnlyRedCell) {
  BuildStartScreen();
  std::vector<std::pair<int, int>> red;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Looks at the foreground alone, so a red cell would be found on any background.
      if ((CellAt(Console(), row, column).attribute & 0x0F) == 4) {
        red.emplace_back(row, column);
      }
    }
  }
  EXPECT_EQ(red, (std::vector<std::pair<int, int>>{{20, 41}}));
  EXPECT_EQ(CellAt(Console(), 20, 41).character, '*');
}

TEST_F(ScreenTest, FrameEndsAtRow22InLightGrey) {
  DrawFrame();
  // The state that whatever is drawn next starts from, BuildStartScreen's number included.
  EXPECT_EQ(Console().row, 22);
  EXPECT_EQ(Console().column, 1);
  EXPECT_EQ(Console().foreground, 7);
  EXPECT_EQ(Console().background, 0);
}

TEST(GoldenScreen, AcceptsRowsWithoutTrailingBlanksAndReportsChanges) {
  std::string file;
  for (int row = 1; row <= kGoldenRows; ++row) {
    file += row == 11 ? "  █ status" : "";
    file += "\n";
  }
  file += "--\n";
  for (int row = 1; row <= kGoldenRows; ++row) {
    file.append(kGoldenColumns, row == 11 ? 'c' : '7');
    file += '\n';
  }
  file += "--\nnotes\n";
  GoldenScreen golden;
  std::string error;
  ASSERT_TRUE(ParseGoldenScreen(file, golden, error)) << error;

  std::vector<std::string> capture(10);
  capture.push_back("  █ status");
  EXPECT_EQ(DiffGlyphs(golden, capture), "");
  capture[10] = "  █ Status";
  const std::string report = DiffGlyphs(golden, capture);
  EXPECT_NE(report.find("row 11:"), std::string::npos) << report;
  EXPECT_EQ(report.find("row 1:"), std::string::npos) << report;

  std::vector<std::string> colours(kGoldenRows, std::string(3, '7'));
  colours[10] = std::string(10, 'c');
  EXPECT_EQ(DiffColours(golden, colours, BlankCells::kIgnored), "");
  EXPECT_NE(DiffColours(golden, colours, BlankCells::kCompared), "");
}

TEST(GoldenScreen, RejectsAMisplacedSeparator) {
  std::string file(kGoldenRows - 1, '\n');
  file += "--\n";
  for (int row = 0; row <= kGoldenRows; ++row) {
    file.append(kGoldenColumns, '7');
    file += '\n';
  }
  GoldenScreen golden;
  std::string error;
  EXPECT_FALSE(ParseGoldenScreen(file, golden, error));
  EXPECT_NE(error.find("line 26"), std::string::npos) << error;
}

}  // namespace
