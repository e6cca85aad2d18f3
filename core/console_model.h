// The console as the program sees it: 25 rows by 80 columns of character
// cells with colours, one write position and the current colours. Pure code,
// no terminal: the platform layer renders this model (see shown_screen.h).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenColumns;
// Rows 1 to 24 scroll; row 25 lies outside the scrolling area.
inline constexpr int kLastScrollingRow = 24;

// Attribute byte as on a PC: bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
  unsigned char character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ConsoleModel {
  std::array<Cell, kScreenCells> cells{};
  // Cells written or cleared since the last render. A scroll moves the bits
  // with the cells (the renderer scrolls the terminal too) and touches the
  // new blank row. Only touched cells are compared with what the terminal
  // shows (see shown_screen.h).
  std::bitset<kScreenCells> touched;
  int foreground = 7;  // 0 to 31; 16 and more blink
  int background = 0;  // 0 to 15; shown modulo 8
  int row = 1;         // 1 to 25
  int column = 1;      // 1 to 81; 81 is the deferred wrap after column 80
  // Set when the start position was on row 25: the first operation that works
  // on the screen scrolls once before doing its own work.
  bool scroll_pending = false;
  // Since the last render: whether the screen was cleared (then the terminal
  // is cleared whole), how often the scrolling area moved up after that, and
  // how many bells sounded, up to kMaxBellsAtOnce.
  bool cleared = false;
  int scrolls = 0;
  int bells = 0;
  // What a standard output that is no terminal receives: printable bytes,
  // the blanks of tabs, CR LF for every line end and BEL for every bell (so
  // the bells are counted in |bells| and written here). Kept only while
  // |transcript_kept|, which the platform layer clears where standard output
  // is a terminal; it drains the transcript at every key, so that a paste
  // of any size costs no memory here.
  bool transcript_kept = true;
  std::string transcript;
};

// Bells that sound at once ring as one on a terminal; more would only make
// the output after a pasted flood of unknown keys longer.
inline constexpr int kMaxBellsAtOnce = 16;

// 0-based index of the cell at |row|, |column| (both 1-based).
constexpr int CellIndex(int row, int column) {
  return (row - 1) * kScreenColumns + (column - 1);
}

const Cell& CellAt(const ConsoleModel& console, int row, int column);

// The attribute that cells written now receive.
std::uint8_t CurrentAttribute(const ConsoleModel& console);

// Every cell blank in the current colours; the position row 1, column 1.
void ClearScreen(ConsoleModel& console);

// Replaces the given colours; an omitted one keeps its value.
void SetColor(ConsoleModel& console, std::optional<int> foreground,
              std::optional<int> background = std::nullopt);

// Replaces the given parts of the write position; nothing is written.
void LocateCursor(ConsoleModel& console, std::optional<int> row,
                  std::optional<int> column = std::nullopt);

// Writes |text| at the write position with the fit rule and the control
// characters of the console (7, 9, 10, 11, 12, 13, 28 to 31); no line end.
void WriteText(ConsoleModel& console, std::string_view text);

// WriteText, then one line end: column 1 of the next row, or the scrolling
// area moved up one line on row 24 (from row 25: to row 24, then scrolled).
void WriteLine(ConsoleModel& console, std::string_view text);

// Moves to column |column| by writing blanks, after a line end when the
// position is already past it.
void TabTo(ConsoleModel& console, std::int16_t column);

// Writes a sign position (blank or '-'), the decimal digits of |value| and a
// blank, then one line end.
void WriteNumberLine(ConsoleModel& console, std::int16_t value);

// The model's changes since the last render are on show, or given up: no
// touched cell, no clear, no scroll and no bell waits. The transcript is
// not touched.
void MarkRendered(ConsoleModel& console);

// Sounds the bell: counted for the renderer, and a BEL in the transcript.
void RingBell(ConsoleModel& console);

// Writes |bytes| as a teletype does, for the failure reports: CR goes to
// column 1, LF to the next line (scrolling as a line end does), BEL sounds the
// bell, every other byte is printed with the deferred wrap; no fit rule.
void WriteTeletype(ConsoleModel& console, std::string_view bytes);

// Takes the terminal's cursor as the write position at program start. On
// row 25 the position becomes row 24 and one scroll is left pending.
void TakeStartPosition(ConsoleModel& console, int row, int column);

// Takes the terminal's cursor as the write position after a started command
// returned. On row 25 a line end follows at once.
void TakePositionAfterCommand(ConsoleModel& console, int row, int column);
