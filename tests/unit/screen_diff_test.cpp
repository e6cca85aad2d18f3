#include "core/screen_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/console_model.h"
#include "core/cp437.h"
#include "core/terminal_glyphs.h"
#include "tests/console_text.h"

namespace {

// A terminal of 25 rows (or 24, or more) by 80 columns (or more) that
// understands the sequences the renderer may send; anything else fails the
// test. It counts the cells written and the bells, and scrolls where a real
// terminal would. SGR 0 gives its own colours, which no cell of the model
// has, and so do the cells it adds when it grows. Without |bce| it erases as
// GNU screen does, in its own background.
class FakeTerminal {
 public:
  static constexpr int kOwnBackground = -1;
  // Bits beside a cell's attribute: the terminal's own foreground and
  // background instead of the attribute's.
  static constexpr int kOwnColours = 0x200 | 0x400;

  // A cell: its character (a byte where the terminal is not in UTF-8),
  // its attribute with kReverseVideo, and whether it came from the
  // line-drawing set.
  struct Glyph {
    char32_t code_point = U' ';
    int attribute = 0x07;
    bool line_set = false;
    bool operator==(const Glyph&) const = default;
  };

  explicit FakeTerminal(int rows = kScreenRows, int columns = kScreenColumns)
      : rows_(rows),
        columns_(columns),
        bottom_(rows),
        cells_(static_cast<std::size_t>(rows * columns), OwnBlank()) {}

  // Grows or shrinks as a window does: the cells keep their places from the
  // top left, new ones show the terminal's own colours.
  void Resize(int rows, int columns) {
    std::vector<Glyph> cells(static_cast<std::size_t>(rows * columns),
                             OwnBlank());
    for (int r = 1; r <= std::min(rows, rows_); ++r) {
      for (int c = 1; c <= std::min(columns, columns_); ++c) {
        cells[static_cast<std::size_t>((r - 1) * columns + c - 1)] = At(r, c);
      }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
    top_ = 1;
    bottom_ = rows;
    Place(1, 1);
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Whether the cell shows the terminal's own background.
  bool OwnBackgroundAt(int row, int column) {
    const int attribute = At(row, column).attribute;
    return attribute == kOwnBackground || (attribute & 0x400) != 0;
  }

  void Feed(const std::string& bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[pos]);
      if (byte == 0x1b) {
        pos = Escape(bytes, pos);
      } else if (byte == '\n') {
        LineFeed();
        ++pos;
      } else if (byte == '\a') {
        ++bells;
        ++pos;
      } else if (byte == '\r') {
        Place(row, 1);
        ++pos;
      } else if (byte == '\b') {
        Place(row, column - 1);
        ++pos;
      } else if (byte == 0x0E || byte == 0x0F) {
        line_set_ = byte == 0x0E;  // G1 holds the line set
        ++pos;
      } else if (byte < 32 || byte == 127) {
        ADD_FAILURE() << "control byte " << static_cast<int>(byte);
        ++pos;
      } else if (utf8) {
        Print(DecodeUtf8(bytes, pos));
      } else {
        Print(byte);
        ++pos;
      }
    }
  }

  Glyph& At(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  int writes = 0;
  int bells = 0;
  // Scrolls of all rows of a terminal of 25 or more, which would move row
  // 25 of the screen: never wanted.
  int screen_scrolls = 0;
  bool bce = true;
  bool utf8 = true;  // else every byte is a cell
  // Public so that a test can put the cursor where its case starts; |shown_| must then be given
  // the same position.
  int row = 1;
  int column = 1;

 private:
  // The number of leading one bits gives the count of following bytes, and the mask drops them
  // from the lead. E2 86 90: two more bytes, E2 & 1F = 2, then 2 << 6 | 06 = 86 and 86 << 6 | 10 =
  // 2190, all in hex.
  static char32_t DecodeUtf8(const std::string& bytes, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code_point = lead & (0x7F >> extra);
    while (extra-- > 0 && pos < bytes.size()) {
      code_point = (code_point << 6) | (bytes[pos++] & 0x3F);
    }
    return code_point;
  }

  std::size_t Escape(const std::string& bytes, std::size_t pos) {
    if (bytes.compare(pos, 3, "\x1b(0") == 0 ||
        bytes.compare(pos, 3, "\x1b(B") == 0) {
      line_set_ = bytes[pos + 2] == '0';
      return pos + 3;
    }
    if (bytes.compare(pos, 2, "\x1b[") != 0) {
      ADD_FAILURE() << "ESC without [";
      return pos + 1;
    }
    pos += 2;
    std::vector<int> parameters;
    std::string number;
    while (pos < bytes.size() &&
           (std::isdigit(bytes[pos]) || bytes[pos] == ';')) {
      if (bytes[pos] == ';') {
        parameters.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += bytes[pos];
      }
      ++pos;
    }
    if (!number.empty() || !parameters.empty()) {
      parameters.push_back(number.empty() ? 0 : std::stoi(number));
    }
    if (pos >= bytes.size()) {
      ADD_FAILURE() << "sequence cut short";
      return pos;
    }
    Control(bytes[pos], parameters);
    return pos + 1;
  }

  // Missing and 0 both mean the default, as terminals have it: "\x1b[9H" is row 9, column 1.
  static int Parameter(const std::vector<int>& p, std::size_t i, int fallback) {
    return i < p.size() && p[i] != 0 ? p[i] : fallback;
  }

  void Control(char final_byte, const std::vector<int>& p) {
    const int n = Parameter(p, 0, 1);
    switch (final_byte) {
      case 'H':
        Place(n, Parameter(p, 1, 1));
        break;
      case 'A':
        Place(row - n, column);
        break;
      case 'B':
        Place(row + n, column);
        break;
      case 'C':
        Place(row, column + n);
        break;
      case 'D':
        Place(row, column - n);
        break;
      case 'G':
        Place(row, n);
        break;
      case 'J':
        ASSERT_EQ(Parameter(p, 0, 0), 2);
        std::fill(cells_.begin(), cells_.end(), Blank());
        break;
      case 'r':
        top_ = Parameter(p, 0, 1);
        bottom_ = Parameter(p, 1, rows_);
        Place(1, 1);
        break;
      case 'm':
        Colours(p.empty() ? std::vector<int>{0} : p);
        break;
      default:
        ADD_FAILURE() << "unknown sequence " << final_byte;
    }
  }

  void Colours(const std::vector<int>& codes) {
    constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (const int code : codes) {
      if (code == 0) {
        attribute_ = 0x07 | kOwnColours;
      } else if (code == 7) {
        attribute_ |= kReverseVideo;
      } else if (code == 27) {
        attribute_ &= ~kReverseVideo;
      } else if (code == 5) {
        attribute_ |= 0x80;
      } else if (code == 25) {
        attribute_ &= ~0x80;
      } else if (code >= 30 && code <= 37) {
        attribute_ = (attribute_ & ~0x20F) | kPc[code - 30];
      } else if (code >= 90 && code <= 97) {
        attribute_ = (attribute_ & ~0x20F) | (kPc[code - 90] + 8);
      } else if (code >= 40 && code <= 47) {
        attribute_ = (attribute_ & ~0x470) | (kPc[code - 40] << 4);
      } else {
        ADD_FAILURE() << "unknown SGR " << code;
      }
    }
  }

  void Place(int r, int c) {
    if (r > rows_) ADD_FAILURE() << "row " << r << " of " << rows_;
    if (c > columns_) ADD_FAILURE() << "column " << c << " of " << columns_;
    row = std::clamp(r, 1, rows_);
    column = std::clamp(c, 1, columns_);
    pending_wrap_ = false;
  }

  void LineFeed() {
    pending_wrap_ = false;
    if (row == bottom_) {
      ScrollUp(top_, bottom_);
    } else if (row < rows_) {
      ++row;
    }
  }

  void ScrollUp(int top, int bottom) {
    if (top == 1 && bottom == rows_ && rows_ >= kScreenRows) ++screen_scrolls;
    const auto at = [this](int r) {
      return cells_.begin() + (r - 1) * columns_;
    };
    std::copy(at(top + 1), at(bottom + 1), at(top));
    std::fill(at(bottom), at(bottom + 1), Blank());
  }

  Glyph Blank() const {
    return {U' ', bce ? attribute_ & ~kReverseVideo : kOwnBackground};
  }

  static Glyph OwnBlank() { return {U' ', 0x07 | kOwnColours}; }

  void Print(char32_t code_point) {
    if (pending_wrap_) {
      column = 1;
      LineFeed();
    }
    At(row, column) = Glyph{code_point, attribute_, line_set_};
    ++writes;
    if (column == columns_) {
      pending_wrap_ = true;
    } else {
      ++column;
    }
  }

  int rows_;
  int columns_;
  int top_ = 1;
  int bottom_;
  std::vector<Glyph> cells_;
  int attribute_ = 0x07;
  bool line_set_ = false;
  bool pending_wrap_ = false;
};

class ScreenDiffTest : public testing::Test {
 protected:
  // Renders, feeds the bytes to the terminal and returns them.
  std::string Render(bool place_cursor = false) {
    std::string out;
    RenderDifference(model_, shown_, place_cursor, out);
    // Reset before feeding, so that |writes| counts this render alone; |bells| and
    // |screen_scrolls| keep adding up.
    terminal_.writes = 0;
    terminal_.Feed(out);
    return out;
  }

  // Rows 1 to |shown_.rows|, where the screen stands: the rest is not on
  // the terminal.
  void ExpectTerminalShowsModel() {
    for (int row = 1; row <= shown_.rows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(terminal_.At(row + shown_.top, column + shown_.left),
                  Shown(CellAt(model_, row, column)))
            << row << "," << column;
      }
    }
  }

  // Every cell of the terminal outside the screen: a blank, nowhere the
  // terminal's own background, and with |black| on black.
  void ExpectBlanksAroundTheScreen(bool black) {
    for (int row = 1; row <= terminal_.rows(); ++row) {
      for (int column = 1; column <= terminal_.columns(); ++column) {
        const bool on_screen =
            row > shown_.top && row <= shown_.top + shown_.rows &&
            column > shown_.left && column <= shown_.left + kScreenColumns;
        if (on_screen) continue;
        ASSERT_FALSE(terminal_.OwnBackgroundAt(row, column))
            << row << "," << column;
        ASSERT_EQ(terminal_.At(row, column).code_point, U' ')
            << row << "," << column;
        if (black) {
          ASSERT_EQ(terminal_.At(row, column).attribute & 0x70, 0)
              << row << "," << column;
        }
      }
    }
  }

  // How the terminal shows |cell| with the glyphs of |shown_|.
  FakeTerminal::Glyph Shown(const Cell& cell) const {
    if (shown_.glyphs == nullptr) {
      return {GlyphOf(cell.character), cell.attribute};
    }
    const TerminalGlyphs& glyphs = *shown_.glyphs;
    return {
        static_cast<unsigned char>(glyphs.bytes[cell.character][0]),
        cell.attribute | (glyphs.reverse[cell.character] ? kReverseVideo : 0),
        glyphs.in_line_set[cell.character]};
  }

  // A first render of a screen full of text, after which the terminal and
  // the model agree.
  void PaintLetters() {
    for (int row = 1; row <= kScreenRows; ++row) {
      LocateCursor(model_, row, 1);
      // Row 1 is all 'a', row 4 all 'd', row 25 all 'y', which later tests rely on. One column is
      // left out, so the text never reaches the right edge and cannot wrap or scroll.
      WriteText(model_, std::string(kScreenColumns - 1,
                                    static_cast<char>('a' + row - 1)));
    }
    Render();
    ExpectTerminalShowsModel();
  }

  void RandomWork();

  ConsoleModel model_;
  // What the renderer believes the terminal shows, with its cursor and colours; |terminal_| is
  // what it really shows.
  ShownScreen shown_;
  FakeTerminal terminal_;
};

// Whatever it showed, an unknown terminal is erased in the launcher's black
// and shows every cell of the model.
TEST_F(ScreenDiffTest, UnknownTerminalIsPaintedWhole) {
  LocateCursor(model_, 3, 3);
  WriteText(model_, "Hallo");
  const std::string out = Render();
  EXPECT_EQ(out.rfind("\x1b[0;37;40m\x1b[H\x1b[2J", 0), 0u) << out;
  EXPECT_EQ(terminal_.writes, 5);
  EXPECT_EQ(terminal_.screen_scrolls, 0);
  ExpectTerminalShowsModel();
  EXPECT_TRUE(model_.touched.none());
  EXPECT_TRUE(shown_.known);
}

// Where a shorter one-byte move exists, it is taken; LF only where the
// terminal adds no CR to it.
TEST_F(ScreenDiffTest, OneByteMovesWhereTheyAreShortest) {
  PaintLetters();
  struct Case {
    int from_row, from_column, to_row, to_column;
    bool bare_line_feed;
    std::string move;
  };
  // clang-format off
  const Case cases[] = {
      {5, 40, 6, 40, true, "\n"},
      {5, 41, 6, 41, false, "\x1b[B"},
      {5, 40, 5, 38, false, "\b\b"},
      {5, 40, 5, 1, false, "\r"},
      {5, 40, 7, 38, true, "\n\n\b\b"},
      {5, 40, 6, 1, true, "\n\r"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    // Record and terminal get the same starting position; otherwise the right move for one would
    // be wrong for the other.
    shown_.bare_line_feed = c.bare_line_feed;
    shown_.cursor_row = c.from_row;
    shown_.cursor_column = c.from_column;
    terminal_.row = c.from_row;
    terminal_.column = c.from_column;
    LocateCursor(model_, c.to_row, c.to_column);
    WriteText(model_, "#");
    std::string out;
    RenderDifference(model_, shown_, false, out);
    terminal_.Feed(out);
    // The colours have not changed, so the only byte after the move is the '#' itself.
    EXPECT_EQ(out.substr(0, out.size() - 1), c.move);
  }
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, OnlyChangedCellsAreSent) {
  PaintLetters();
  LocateCursor(model_, 2, 10);
  WriteText(model_, "X");
  LocateCursor(model_, 9, 1);
  WriteText(model_, "Y");
  LocateCursor(model_, 25, 80);
  WriteText(model_, "Z");
  Render();
  EXPECT_EQ(terminal_.writes, 3);
  ExpectTerminalShowsModel();
  // The first render has brought the record up to date, so nothing is left to send.
  EXPECT_EQ(Render(), "");
}

TEST_F(ScreenDiffTest, CellWrittenWithItsOwnContentIsNotSent) {
  PaintLetters();
  LocateCursor(model_, 4, 1);
  // Row 4 holds 'd' already: the cells are marked as written, but their content equals the record.
  WriteText(model_, "ddd");
  EXPECT_EQ(Render(), "");
}

TEST_F(ScreenDiffTest, ExactBytesForOneColouredCell) {
  PaintLetters();
  LocateCursor(model_, 5, 5);
  SetColor(model_, 14);
  WriteText(model_, "X");
  // 14 is 6 + 8, bright, hence 93. The background is still black and is not sent.
  EXPECT_EQ(Render(), "\x1b[5;5H\x1b[93mX");
}

// SetColor's arguments and the one sequence they must cause after grey on black. A foreground of
// 16 and more adds blink: 23 is 7 blinking, 30 is 14 blinking. Background 9 comes out as 1, since
// the attribute has three bits for it.
struct SgrCase {
  int foreground;
  int background;
  const char* sequence;
};

class SgrTest : public ScreenDiffTest,
                public testing::WithParamInterface<SgrCase> {};

TEST_P(SgrTest, OnlyTheChangedPartsAreSent) {
  PaintLetters();
  LocateCursor(model_, 1, 1);
  SetColor(model_, GetParam().foreground, GetParam().background);
  WriteText(model_, "X");
  // Home needs no parameters, so the move is "\x1b[H".
  EXPECT_EQ(Render(), std::string("\x1b[H") + GetParam().sequence + "X");
  ExpectTerminalShowsModel();
}

INSTANTIATE_TEST_SUITE_P(
    Colours, SgrTest,
    testing::Values(SgrCase{3, 0, "\x1b[36m"}, SgrCase{4, 0, "\x1b[31m"},
                    SgrCase{10, 0, "\x1b[92m"}, SgrCase{12, 0, "\x1b[91m"},
                    SgrCase{7, 1, "\x1b[44m"}, SgrCase{7, 9, "\x1b[44m"},
                    SgrCase{23, 0, "\x1b[5m"}, SgrCase{30, 6, "\x1b[93;43;5m"},
                    SgrCase{0, 0, "\x1b[30m"}));

TEST_F(ScreenDiffTest, BlinkOffUsesTheShorterReset) {
  // 19 is colour 3 blinking. Going to 12 on 5 changes both colours and ends the blink, so
  // "0;91;45" does the work of "25;91;45" with one byte less.
  SetColor(model_, 19, 2);
  ClearScreen(model_);
  Render();
  LocateCursor(model_, 1, 1);
  SetColor(model_, 12, 5);
  WriteText(model_, "X");
  EXPECT_EQ(Render(), "\x1b[0;91;45mX");  // the clear left the cursor home
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, NeighbouringCellsNeedNoMove) {
  PaintLetters();
  LocateCursor(model_, 7, 20);
  WriteText(model_, "AB");
  LocateCursor(model_, 7, 23);  // one unchanged cell between
  WriteText(model_, "C");
  LocateCursor(model_, 7, 40);  // a longer gap is skipped
  WriteText(model_, "D");
  // Row 7 is all 'g'. Sending the unchanged 'g' in column 22 again is one byte, where skipping it
  // with "\x1b[C" takes three. After the C the cursor is in column 24, 16 short of the D.
  EXPECT_EQ(Render(), "\x1b[7;20HABgC\x1b[16CD");
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, CellBelowIsReachedWithAShortMove) {
  PaintLetters();
  LocateCursor(model_, 7, 20);
  WriteText(model_, "A");
  LocateCursor(model_, 8, 21);
  WriteText(model_, "B");
  LocateCursor(model_, 9, 1);
  WriteText(model_, "C");
  // After the A the cursor stands in column 21, right above the B. The C is in column 1, so its
  // move can leave the column out.
  EXPECT_EQ(Render(), "\x1b[7;20HA\x1b[BB\x1b[9HC");
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, StaleCellIsSentWhenTouchedEvenIfEqual) {
  PaintLetters();
  MarkShownStale(shown_);
  terminal_.At(3, 1) = {U'Q', 0x07};  // a command drew there
  terminal_.At(3, 2) = {U'Q', 0x07};
  LocateCursor(model_, 3, 1);
  WriteText(model_, "c");  // what the model already holds
  Render();
  EXPECT_EQ(terminal_.writes, 1);
  EXPECT_EQ(terminal_.At(3, 1).code_point, U'c');
  EXPECT_EQ(terminal_.At(3, 2).code_point, U'Q');  // untouched: left alone
  LocateCursor(model_, 3, 1);
  WriteText(model_, "c");
  EXPECT_EQ(Render(), "");  // no longer stale
}

TEST_F(ScreenDiffTest, StaleTerminalGetsColoursAndCursorAnew) {
  PaintLetters();
  MarkShownStale(shown_);
  LocateCursor(model_, 2, 2);
  WriteText(model_, "b");
  // Neither position nor colours can be taken from the record, so the move is absolute and the
  // colours are set in full from a reset, though nothing in the model changed.
  EXPECT_EQ(Render(), "\x1b[2;2H\x1b[0;37;40mb");
}

TEST_F(ScreenDiffTest, ClearClearsTheWholeTerminalFirst) {
  PaintLetters();
  SetColor(model_, 7, 0);
  ClearScreen(model_);
  SetColor(model_, 14);
  LocateCursor(model_, 2, 3);
  WriteText(model_, "Hallo");
  SetColor(model_, 7);
  const std::string out = Render();
  // Looking backwards from position 0 finds only a match at the very start. Home and erase come
  // first, and after them only the five letters of "Hallo" are written.
  EXPECT_EQ(out.rfind("\x1b[H\x1b[2J", 0), 0u) << out;
  EXPECT_EQ(terminal_.writes, 5);
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, ClearOfAnUnknownTerminalSendsOnlyWhatIsNotBlank) {
  ClearScreen(model_);
  WriteText(model_, "ab");
  Render();
  // After the erase the whole content is known, so 1998 blanks need not be sent.
  EXPECT_EQ(terminal_.writes, 2);
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, ScrollsAreSentAsScrollsOfRows1To24) {
  PaintLetters();
  LocateCursor(model_, 24, 1);
  WriteLine(model_, "1");
  WriteLine(model_, "2");
  WriteText(model_, "3");
  const std::string out = Render();
  // Two line ends on row 24 become two LF there with the region set to rows 1 to 24. The cursor is
  // placed after the region, which moves it home, and the region is lifted again afterwards.
  EXPECT_NE(out.find("\x1b[1;24r\x1b[24H\n\n\x1b[r"), std::string::npos) << out;
  EXPECT_EQ(terminal_.writes, 3);
  EXPECT_EQ(terminal_.screen_scrolls, 0);
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, MoreScrollsThanRowsLeaveRow25) {
  PaintLetters();
  LocateCursor(model_, 24, 1);
  // 30 line ends push out all 24 rows and more; row 25 lies outside the scroll and keeps its 'y'.
  for (int i = 0; i < 30; ++i) WriteLine(model_, std::to_string(i));
  Render();
  ExpectTerminalShowsModel();
  EXPECT_EQ(terminal_.At(25, 1).code_point, U'y');
}

TEST_F(ScreenDiffTest, StaleCellsMoveWithTheScroll) {
  PaintLetters();
  MarkShownStale(shown_);
  // Row 10 holds 'j' in the model. The scroll carries both the Q and the stale mark to row 9, so
  // the equal 'j' written there must still be sent.
  terminal_.At(10, 1) = {U'Q', 0x07};
  Render();
  LocateCursor(model_, 24, 1);
  LineEnd(model_);
  LocateCursor(model_, 9, 1);
  WriteText(model_, "j");  // where the Q is now, equal to the model
  Render();
  EXPECT_EQ(terminal_.At(9, 1).code_point, U'j');
  EXPECT_EQ(terminal_.writes, 1);
}

TEST_F(ScreenDiffTest, BellsAreSent) {
  PaintLetters();
  LocateCursor(model_, 1, 1);
  WriteText(model_, "\a\a");
  // Bells occupy no cell, so nothing else is sent, and the render sets the model's count back to
  // 0.
  EXPECT_EQ(Render(), "\a\a");
  EXPECT_EQ(terminal_.bells, 2);
  EXPECT_EQ(model_.bells, 0);
}

TEST_F(ScreenDiffTest, ControlBytesInCellsBecomeGlyphs) {
  Render();
  std::string all;
  // 246 values remain, among them 8, 27 and 127. Sent as they are, those would move the cursor,
  // start a sequence or fail in Feed, so each has to arrive as a printable glyph.
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != 7 && byte != 9 && byte != 10 && byte != 11 && byte != 12 &&
        byte != 13 && (byte < 28 || byte > 31)) {
      all.push_back(static_cast<char>(byte));
    }
  }
  LocateCursor(model_, 1, 1);
  WriteText(model_, all);
  const std::string out = Render();
  EXPECT_NE(out.find("\xE2\x86\x90"), std::string::npos);  // 27 as U+2190
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, LastCellDoesNotScrollTheTerminal) {
  PaintLetters();
  LocateCursor(model_, 25, 79);
  WriteText(model_, "YZ");
  const std::string out = Render(/*place_cursor=*/true);
  EXPECT_EQ(out, "\bYZ\x1b[25;80H");
  EXPECT_EQ(terminal_.screen_scrolls, 0);
  ExpectTerminalShowsModel();
}

TEST_F(ScreenDiffTest, CursorIsPlacedAtTheWritePosition) {
  PaintLetters();
  LocateCursor(model_, 6, 1);
  WriteText(model_, "ab");
  // After "ab" the cursor already stands in column 3, the write position, so no move follows.
  EXPECT_EQ(Render(/*place_cursor=*/true), "\x1b[6Hab");
  EXPECT_EQ(terminal_.row, 6);
  EXPECT_EQ(terminal_.column, 3);
  LocateCursor(model_, 22, 1);
  EXPECT_EQ(Render(/*place_cursor=*/true), "\x1b[22H");
  EXPECT_EQ(Render(/*place_cursor=*/true), "");
}

// Where erasing keeps the terminal's own background, the blanks of a clear
// and of the rows a scroll brings in are written in the model's colours.
TEST_F(ScreenDiffTest, WithoutBackgroundEraseTheBlanksAreWritten) {
  // The terminal's behaviour and the renderer's knowledge of it are separate flags; both must be
  // set before the first render.
  terminal_.bce = false;
  shown_.erase_fills_background = false;
  PaintLetters();
  SetColor(model_, 7, 0);
  ClearScreen(model_);
  SetColor(model_, 14);
  WriteText(model_, "Hallo");
  Render();
  // With erasing of no use for the colours, the 1995 blanks are written like the five letters.
  EXPECT_EQ(terminal_.writes, kScreenCells);
  ExpectTerminalShowsModel();

  LocateCursor(model_, 24, 1);
  WriteLine(model_, "eins");
  WriteText(model_, "zwei");
  Render();
  // "eins", moved up with the scroll, and the whole new row 24.
  EXPECT_EQ(terminal_.writes, 4 + kScreenColumns);
  ExpectTerminalShowsModel();
  EXPECT_EQ(Render(), "");
}

// Whatever the model does between renders, the terminal ends up showing it,
// with and without background colour erase, and in a terminal of 24 rows
// its rows 1 to 24 (row 25 is never written to).
TEST_F(ScreenDiffTest, TerminalFollowsRandomWork) {
  struct Size {
    int columns, rows;
  };
  for (const Size size : {Size{80, kScreenRows}, Size{80, kLeastRows},
                          Size{101, 32}, Size{90, kLeastRows}}) {
    for (const bool bce : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << size.columns << "x" << size.rows << ", bce " << bce);
      terminal_ = FakeTerminal(size.rows, size.columns);
      shown_ = ShownScreen();
      model_ = ConsoleModel();
      terminal_.bce = bce;
      shown_.erase_fills_background = bce;
      SetTerminalSize(shown_, size.columns, size.rows);
      RandomWork();
    }
  }
}

// In 24 rows the launcher is whole: nothing of row 25 is sent, a line end
// on row 24 scrolls the terminal's rows, and a cursor on row 25 waits on
// row 24.
TEST_F(ScreenDiffTest, TwentyFourRowsLeaveRow25Unseen) {
  terminal_ = FakeTerminal(kLeastRows);
  shown_.rows = kLeastRows;
  PaintLetters();
  EXPECT_EQ(terminal_.At(24, 1).code_point, U'x');
  LocateCursor(model_, 25, 1);
  WriteText(model_, "unten");
  EXPECT_EQ(Render(), "");
  LocateCursor(model_, 24, 1);
  WriteLine(model_, "eins");
  WriteText(model_, "zwei");
  const std::string out = Render(/*place_cursor=*/true);
  EXPECT_NE(out.find("\x1b[1;24r\x1b[24H\n\x1b[r"), std::string::npos) << out;
  ExpectTerminalShowsModel();
  EXPECT_EQ(terminal_.row, 24);
  EXPECT_EQ(terminal_.column, 5);
  LocateCursor(model_, 25, 7);
  Render(/*place_cursor=*/true);
  EXPECT_EQ(terminal_.row, 24);
  EXPECT_EQ(terminal_.column, 7);
}

// The launcher's picture, as the frame gives it: a clear, then text at the
// corners of the screen and in its middle.
void DrawPicture(ConsoleModel& model) {
  SetColor(model, 7, 0);
  ClearScreen(model);
  SetColor(model, 3);
  WriteText(model, "Titel");
  LocateCursor(model, 11, 30);
  SetColor(model, 10);
  WriteText(model, "Mitte");
  LocateCursor(model, 21, 76);
  SetColor(model, 7);
  WriteText(model, "Ende");
  LocateCursor(model, 22, 1);
}

// A terminal larger than the screen (a projector's full-screen window)
// shows it centred, an odd column or row of margin to the right and at the
// bottom, and every cell around it black: also where erasing keeps the
// terminal's own background. 80 by 24 keeps row 25 unseen.
TEST_F(ScreenDiffTest, LargerTerminalShowsTheScreenCentredOnBlack) {
  struct Case {
    int columns, rows, left, top;
  };
  // clang-format off
  const Case kCases[] = {
      {120, 40, 20, 7}, {81, 26, 0, 0}, {83, 28, 1, 1},
      {200, 60, 60, 17}, {80, 24, 0, 0}, {100, 24, 10, 0},
  };
  // clang-format on
  for (const Case& c : kCases) {
    for (const bool bce : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << c.columns << "x" << c.rows << ", bce " << bce);
      terminal_ = FakeTerminal(c.rows, c.columns);
      terminal_.bce = bce;
      shown_ = ShownScreen();
      shown_.erase_fills_background = bce;
      SetTerminalSize(shown_, c.columns, c.rows);
      MarkShownStale(shown_);  // the terminal's own text, as at the start
      model_ = ConsoleModel();
      DrawPicture(model_);
      Render(/*place_cursor=*/true);
      EXPECT_EQ(shown_.left, c.left);
      EXPECT_EQ(shown_.top, c.top);
      ExpectTerminalShowsModel();
      ExpectBlanksAroundTheScreen(/*black=*/true);
      EXPECT_EQ(terminal_.At(c.top + 1, c.left + 1).code_point, U'T');
      EXPECT_EQ(terminal_.screen_scrolls, 0);
      // The write position in column 1 is the start of the terminal's line.
      EXPECT_EQ(terminal_.row, c.top + 22);
      EXPECT_EQ(terminal_.column, 1);
      // Moves and scrolls stay within the screen.
      LocateCursor(model_, 24, 1);
      WriteLine(model_, "unten");
      WriteText(model_, "\tx");
      LocateCursor(model_, 5, 79);
      WriteText(model_, "ab");
      Render(/*place_cursor=*/true);
      ExpectTerminalShowsModel();
      ExpectBlanksAroundTheScreen(/*black=*/true);
      EXPECT_EQ(terminal_.row, c.top + 5);
      EXPECT_EQ(terminal_.column, c.left + 80);
    }
  }
}

// A terminal that grows (xterm's full screen grows the window just after
// the first frame) is painted whole: the cells it added are black, the
// screen moves to the middle.
TEST_F(ScreenDiffTest, GrownTerminalIsPaintedWholeAndCentred) {
  for (const bool bce : {true, false}) {
    SCOPED_TRACE(testing::Message() << "bce " << bce);
    terminal_ = FakeTerminal();
    terminal_.bce = bce;
    shown_ = ShownScreen();
    shown_.erase_fills_background = bce;
    SetTerminalSize(shown_, kScreenColumns, kScreenRows);
    model_ = ConsoleModel();
    DrawPicture(model_);
    Render();
    terminal_.Resize(48, 128);
    // What the platform does on a resize.
    SetTerminalSize(shown_, 128, 48);
    ForgetShown(shown_);
    Render(/*place_cursor=*/true);
    EXPECT_EQ(shown_.left, 24);
    EXPECT_EQ(shown_.top, 11);
    ExpectTerminalShowsModel();
    ExpectBlanksAroundTheScreen(/*black=*/true);
    // Shrunk back, it is at the corner again.
    terminal_.Resize(25, 80);
    SetTerminalSize(shown_, 80, 25);
    ForgetShown(shown_);
    Render();
    EXPECT_EQ(shown_.left, 0);
    ExpectTerminalShowsModel();
  }
}

// After a started command, which may have cleared the terminal or drawn on
// it, the whole screen comes back from the model, not only what the
// program changed since.
TEST_F(ScreenDiffTest, RepaintAfterACommandBringsBackTheWholeScreen) {
  for (const bool bce : {true, false}) {
    SCOPED_TRACE(testing::Message() << "bce " << bce);
    terminal_ = FakeTerminal(30, 100);
    terminal_.bce = bce;
    shown_ = ShownScreen();
    shown_.erase_fills_background = bce;
    SetTerminalSize(shown_, 100, 30);
    model_ = ConsoleModel();
    DrawPicture(model_);
    Render();
    // The command: the terminal's own colours, a clear, some text.
    terminal_.Feed("\x1b[0m\x1b[H\x1b[2JBildbetrachter\x1b[30;90Hx");
    // What the platform does when it takes the terminal back.
    ForgetShown(shown_);
    LocateCursor(model_, 11, 30);
    SetColor(model_, 7);
    WriteText(model_, "neu  ");
    Render();
    ExpectTerminalShowsModel();
    ExpectBlanksAroundTheScreen(/*black=*/true);
    EXPECT_EQ(terminal_.At(shown_.top + 1, shown_.left + 1).code_point, U'T');
  }
}

// The glyphs of the C locale: ASCII, the line set of |line_set|.// The glyphs
// of the C locale: ASCII, the line set of |line_set|.
TerminalGlyphs AsciiGlyphs(const LineSet& line_set) {
  std::array<std::optional<unsigned char>, 256> ascii{};
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    ascii[byte] = static_cast<unsigned char>(byte);
  }
  return CodesetGlyphs(ascii, line_set, /*reverse_blocks=*/true);
}

const LineSet kXtermLines = {"jjkkllmmnnqqttuuvvwwxx", "\x1b(0", "\x1b(B", ""};
const LineSet kScreenLines = {"jjkkllmmnnqqttuuvvwwxx", "\x0e", "\x0f",
                              "\x1b(B\x1b)0"};

// Outside UTF-8 the lines come from the terminal's set, entered and left
// around them, and the blocks are reverse blanks; between renders the
// terminal is in its normal set.
TEST_F(ScreenDiffTest, LinesFromTheLineSetAndBlocksInReverse) {
  const TerminalGlyphs glyphs = AsciiGlyphs(kXtermLines);
  shown_.glyphs = &glyphs;
  terminal_.utf8 = false;
  PaintLetters();
  LocateCursor(model_, 3, 1);
  WriteText(model_, Cp437("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90x"));  // ┌─┐x
  LocateCursor(model_, 4, 1);
  SetColor(model_, 14);
  WriteText(model_, Cp437("\xE2\x96\x84\xE2\x96\x80 \xC3\xA4"));  // ▄▀ ä
  EXPECT_EQ(Render(/*place_cursor=*/true),
            "\x1b[3H\x1b(0lqk\x1b(Bx\x1b[4H\x1b[93;7m  \x1b[27m a");
  ExpectTerminalShowsModel();
  EXPECT_EQ(terminal_.At(3, 2), (FakeTerminal::Glyph{U'q', 0x07, true}));
  EXPECT_EQ(terminal_.At(4, 1),
            (FakeTerminal::Glyph{U' ', 0x0E | kReverseVideo}));
}

TEST_F(ScreenDiffTest, RandomWorkOutsideUtf8) {
  for (const LineSet& lines : {kXtermLines, kScreenLines}) {
    SCOPED_TRACE(lines.enter);
    const TerminalGlyphs glyphs = AsciiGlyphs(lines);
    terminal_ = FakeTerminal();
    terminal_.utf8 = false;
    shown_ = ShownScreen();
    shown_.glyphs = &glyphs;
    model_ = ConsoleModel();
    RandomWork();
  }
}

void ScreenDiffTest::RandomWork() {
  std::mt19937 random(437);
  // The fake terminal's LF moves straight down, so every move may be used.
  shown_.bare_line_feed = true;
  const auto pick = [&random](int low, int high) {
    return static_cast<int>(random() % static_cast<unsigned>(high - low + 1)) +
           low;
  };
  for (int step = 0; step < 400; ++step) {
    switch (pick(0, 9)) {
      case 0:
        if (pick(0, 9) == 0) ClearScreen(model_);
        break;
      case 1:
        SetColor(model_, pick(0, 31), pick(0, 15));
        break;
      case 2:
        LocateCursor(model_, pick(1, 25), pick(1, 80));
        break;
      case 3:
        LineEnd(model_);
        break;
      case 4:
        if (pick(0, 4) == 0) MarkShownStale(shown_);
        break;
      default: {
        std::string text;
        for (int i = pick(0, 100); i > 0; --i) {
          text.push_back(static_cast<char>(pick(0, 255)));
        }
        WriteText(model_, text);
      }
    }
    if (pick(0, 2) == 0) {
      Render(pick(0, 1) == 1);
      EXPECT_EQ(terminal_.screen_scrolls, 0);
      ExpectTerminalShowsModel();
      ExpectBlanksAroundTheScreen(/*black=*/false);
    }
  }
}

}  // namespace

namespace {

TEST(SizeNoticeTest, OneLineWithBothSizesCutToTheWidth) {
  struct Case {
    int columns, rows;
    std::string line;
  };
  const Case cases[] = {
      {60, 20, "Fenster zu klein: 80x24 Zeichen n\xC3\xB6tig, jetzt 60x20"},
      {79, 25, "Fenster zu klein: 80x24 Zeichen n\xC3\xB6tig, jetzt 79x25"},
      {120, 23, "Fenster zu klein: 80x24 Zeichen n\xC3\xB6tig, jetzt 120x23"},
      {20, 5, "Fenster zu klein: 80"},
      {34, 5, "Fenster zu klein: 80x24 Zeichen n\xC3\xB6"},
  };
  for (const Case& c : cases) {
    ShownScreen shown;
    shown.known = true;
    shown.attribute = 0x07;
    SetTerminalSize(shown, c.columns, c.rows);
    std::string out;
    RenderSizeNotice(shown, out);
    // On the launcher's black, not the terminal's own colours.
    EXPECT_EQ(out, "\x1b[0;37;40m\x1b[H\x1b[2J" + c.line);
    EXPECT_FALSE(shown.known);  // painted whole when large enough again
    EXPECT_EQ(shown.attribute, -1);
  }
}

// Where erasing keeps the terminal's own background, the blanks around the
// notice are written.
TEST(SizeNoticeTest, WithoutBackgroundEraseEveryCellIsWritten) {
  FakeTerminal terminal(20, 60);
  terminal.bce = false;
  ShownScreen shown;
  shown.erase_fills_background = false;
  SetTerminalSize(shown, 60, 20);
  std::string out;
  RenderSizeNotice(shown, out);
  terminal.Feed(out);
  for (int row = 1; row <= 20; ++row) {
    for (int column = 1; column <= 60; ++column) {
      ASSERT_FALSE(terminal.OwnBackgroundAt(row, column))
          << row << "," << column;
    }
  }
  EXPECT_EQ(terminal.At(1, 1).code_point, U'F');
}

// The last screen in a small terminal: what fits of the model, nothing
// beyond the terminal's edge, the cursor at the write position where it fits.
TEST_F(ScreenDiffTest, ClippedScreenWritesOnlyWhatFits) {
  PaintLetters();
  SetColor(model_, 7, 0);
  ClearScreen(model_);
  SetColor(model_, 10);
  LocateCursor(model_, 3, 55);
  WriteText(model_, "abcdefghij");
  LocateCursor(model_, 22, 70);
  SetTerminalSize(shown_, 60, 20);
  std::string out;
  RenderClipped(model_, true, shown_, out);
  terminal_.writes = 0;
  terminal_.Feed(out);
  EXPECT_EQ(terminal_.writes, 60 * 20);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = CellAt(model_, row, column);
      const FakeTerminal::Glyph want =
          row <= 20 && column <= 60
              ? FakeTerminal::Glyph{GlyphOf(cell.character), cell.attribute}
              : FakeTerminal::Glyph{U' ', 0x07};
      ASSERT_EQ(terminal_.At(row, column), want) << row << "," << column;
    }
  }
  EXPECT_EQ(terminal_.row, 20);
  EXPECT_EQ(terminal_.column, 60);
  EXPECT_FALSE(shown_.known);
}

}  // namespace
