#include "screen/number_display.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "core/console.h"
#include "core/cp437.h"
#include "core/text.h"

namespace {

// One line per glyph row, top row first; in each, the cells of the digits 0
// to 9 in order. Every cell is four wide, so a digit always overwrites the
// whole cell of the one before it.
constexpr std::string_view kGlyphRows[4] = {
    R"("▄▀▀▄", " ▄█ ", "▄▀▀▄", "▄▀▀▄", " █  ", "█▀▀▀", "▄▀▀▄", "▀▀▀█", "▄▀▀▄", "▄▀▀▄")",
    R"("█  █", "  █ ", "  ▄▀", "  ▄▀", "█   ", "█▄▄ ", "█▄▄ ", "  █ ", "▀▄▄▀", "█  █")",
    R"("█  █", "  █ ", "▄▀  ", "   █", "█▄█▄", "   █", "█  █", " █  ", "█  █", " ▀▀█")",
    R"("▀▄▄▀", "  █ ", "█▄▄▄", "▀▄▄▀", "  █ ", "▀▄▄▀", "▀▄▄▀", "█   ", "▀▄▄▀", "▀▄▄▀")",
};

// The same digits in whole blocks, five rows high: the half-block digits
// shown as whole cells leave 0, 5, 6 and 8 one or two cells apart, and an 8
// without its two holes.
constexpr std::string_view kWholeBlockRows[5] = {
    R"(" ██ ", "  █ ", "███ ", "████", "█  █", "████", " ███", "████", "████", " ██ ")",
    R"("█  █", " ██ ", "   █", "   █", "█  █", "█   ", "█   ", "   █", "█  █", "█  █")",
    R"("█  █", "  █ ", " ██ ", " ███", "████", "███ ", "████", "  █ ", "████", " ███")",
    R"("█  █", "  █ ", "█   ", "   █", "   █", "   █", "█  █", " █  ", "█  █", "   █")",
    R"(" ██ ", " ███", "████", "████", "   █", "███ ", " ██ ", " █  ", "████", "███ ")",
};

constexpr int kTopRow = 6;
constexpr int kUnitsColumn = 41;
// The tens digit starts this many columns left of the units digit.
constexpr int kPlaceStep = 5;
constexpr int kMostGlyphRows = 5;

// Ten digits by four or five glyph rows (row 0 at the top), code page 437
// cells.
struct DigitTable {
  int rows = 0;
  std::array<std::array<Text, kMostGlyphRows>, 10> cells;
};
DigitTable g_digit_glyphs;

// Reads the quoted items of |line| in order into |row| of every digit; the
// content between the quotes, blanks included, is the cell.
void ReadGlyphRow(std::string_view line, int row) {
  std::size_t position = 0;
  for (auto& digit : g_digit_glyphs.cells) {
    const std::size_t open = line.find('"', position);
    if (open == std::string_view::npos) return;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return;
    digit[row] = Text(line.substr(open + 1, close - open - 1));
    position = close + 1;
  }
}

}  // namespace

void LoadDigitGlyphs(DigitCells cells) {
  const bool whole = cells == DigitCells::kWholeBlocks;
  const std::string_view* lines = whole ? kWholeBlockRows : kGlyphRows;
  g_digit_glyphs.rows = whole ? 5 : 4;
  for (int row = 0; row < g_digit_glyphs.rows; ++row) {
    ReadGlyphRow(Cp437(lines[row]), row);
  }
}

void ShowNumber(int number) {
  // The entry number is never negative; its magnitude keeps the index in
  // the table should it ever be.
  unsigned remaining = number < 0 ? 0u - static_cast<unsigned>(number)
                                  : static_cast<unsigned>(number);
  for (int place = 0; place < 2; ++place) {
    const auto& glyph = g_digit_glyphs.cells[remaining % 10];
    for (int row = 0; row < g_digit_glyphs.rows; ++row) {
      LocateCursor(kTopRow + row, kUnitsColumn - kPlaceStep * place);
      WriteText(glyph[row]);
    }
    remaining /= 10;
  }
}
