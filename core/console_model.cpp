#include "core/console_model.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned char kBell = 7;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kHome = 11;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kRight = 28;
constexpr unsigned char kLeft = 29;
constexpr unsigned char kUp = 30;
constexpr unsigned char kDown = 31;

constexpr int kWrapColumn = kScreenColumns + 1;
constexpr int kTabWidth = 8;

void Record(ConsoleModel& console, char byte) {
  if (console.transcript_kept) console.transcript.push_back(byte);
}

void Record(ConsoleModel& console, std::string_view bytes) {
  if (console.transcript_kept) console.transcript.append(bytes);
}

void FillRow(ConsoleModel& console, int row, Cell cell) {
  const int first = CellIndex(row, 1);
  for (int i = first; i < first + kScreenColumns; ++i) {
    console.cells[i] = cell;
    console.touched.set(i);
  }
}

// Rows 2 to 24 move to rows 1 to 23. The touched bits move with the cells:
// the renderer scrolls the terminal too, so a cell that only moved needs no
// writing.
void ScrollUp(ConsoleModel& console) {
  const int moved = CellIndex(kLastScrollingRow, 1);
  std::copy(console.cells.begin() + kScreenColumns,
            console.cells.begin() + moved + kScreenColumns,
            console.cells.begin());
  for (int i = 0; i < moved; ++i) {
    console.touched[i] = console.touched[i + kScreenColumns];
  }
  FillRow(console, kLastScrollingRow, Cell{' ', CurrentAttribute(console)});
  ++console.scrolls;
}

void NextRow(ConsoleModel& console) {
  if (console.row < kLastScrollingRow) {
    ++console.row;
  } else {
    console.row = kLastScrollingRow;
    ScrollUp(console);
  }
}

void DoLineEnd(ConsoleModel& console) {
  console.column = 1;
  NextRow(console);
  Record(console, "\r\n");
}

// The scroll left over from a start on row 25 comes before the first
// operation's own work.
void TakePendingScroll(ConsoleModel& console) {
  if (console.scroll_pending) {
    console.scroll_pending = false;
    ScrollUp(console);
  }
}

// A teletype wraps by itself: its transcript gets no line end for the wrap.
void PutCharacter(ConsoleModel& console, unsigned char character,
                  bool teletype = false) {
  if (console.column == kWrapColumn) {
    if (teletype) {
      console.column = 1;
      NextRow(console);
    } else {
      DoLineEnd(console);
    }
  }
  const int index = CellIndex(console.row, console.column);
  console.cells[index] = Cell{character, CurrentAttribute(console)};
  console.touched.set(index);
  ++console.column;
  Record(console, static_cast<char>(character));
}

void DoClearScreen(ConsoleModel& console) {
  const Cell blank{' ', CurrentAttribute(console)};
  console.cells.fill(blank);
  console.touched.set();
  console.row = 1;
  console.column = 1;
  console.cleared = true;
  console.scrolls = 0;
}

void MoveRight(ConsoleModel& console) {
  if (console.column < kScreenColumns) {
    ++console.column;
  } else if (console.row < kLastScrollingRow) {
    ++console.row;
    console.column = 1;
  } else {
    console.column = kScreenColumns;
  }
}

void MoveLeft(ConsoleModel& console) {
  if (console.column > 1) {
    console.column = std::min(console.column - 1, kScreenColumns);
  } else if (console.row > 1 && console.row <= kLastScrollingRow) {
    --console.row;
    console.column = kScreenColumns;
  }
}

// Returns false for a byte that is printed as a character.
bool DoControlCharacter(ConsoleModel& console, unsigned char byte) {
  switch (byte) {
    case kBell:
      RingBell(console);
      return true;
    case kTab:
      do {
        PutCharacter(console, ' ');
      } while ((console.column - 1) % kTabWidth != 0);
      return true;
    case kLineFeed:
    case kCarriageReturn:
      DoLineEnd(console);
      return true;
    case kHome:
      console.row = 1;
      console.column = 1;
      return true;
    case kFormFeed:
      DoClearScreen(console);
      return true;
    case kRight:
      MoveRight(console);
      return true;
    case kLeft:
      MoveLeft(console);
      return true;
    case kUp:
      if (console.row >= 2 && console.row <= kLastScrollingRow) --console.row;
      return true;
    case kDown:
      if (console.row < kLastScrollingRow) ++console.row;
      return true;
    default:
      return false;
  }
}

void DoWriteText(ConsoleModel& console, std::string_view text) {
  if (text.empty()) return;
  TakePendingScroll(console);
  const auto room = static_cast<std::size_t>(kWrapColumn - console.column);
  if (text.size() > room && console.column != 1) DoLineEnd(console);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!DoControlCharacter(console, byte)) PutCharacter(console, byte);
  }
}

int Clamp(int value, int low, int high) {
  return std::max(low, std::min(value, high));
}

}  // namespace

const Cell& CellAt(const ConsoleModel& console, int row, int column) {
  return console.cells[CellIndex(row, column)];
}

std::uint8_t CurrentAttribute(const ConsoleModel& console) {
  const int blink = console.foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>((console.foreground % 16) |
                                   ((console.background % 8) << 4) | blink);
}

void ClearScreen(ConsoleModel& console) {
  TakePendingScroll(console);
  DoClearScreen(console);
}

void SetColor(ConsoleModel& console, std::optional<int> foreground,
              std::optional<int> background) {
  TakePendingScroll(console);
  if (foreground) console.foreground = Clamp(*foreground, 0, 31);
  if (background) console.background = Clamp(*background, 0, 15);
}

void LocateCursor(ConsoleModel& console, std::optional<int> row,
                  std::optional<int> column) {
  TakePendingScroll(console);
  if (row) console.row = Clamp(*row, 1, kScreenRows);
  if (column) console.column = Clamp(*column, 1, kScreenColumns);
}

void WriteText(ConsoleModel& console, std::string_view text) {
  DoWriteText(console, text);
}

void WriteLine(ConsoleModel& console, std::string_view text) {
  TakePendingScroll(console);
  DoWriteText(console, text);
  DoLineEnd(console);
}

void TabTo(ConsoleModel& console, std::int16_t column) {
  TakePendingScroll(console);
  const int target = column <= 0 ? 1 : (column - 1) % kScreenColumns + 1;
  if (console.column > target) DoLineEnd(console);
  while (console.column < target) PutCharacter(console, ' ');
}

void WriteNumberLine(ConsoleModel& console, std::int16_t value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(std::abs(static_cast<int>(value)));
  text += ' ';
  WriteLine(console, text);
}

void MarkRendered(ConsoleModel& console) {
  console.touched.reset();
  console.cleared = false;
  console.scrolls = 0;
  console.bells = 0;
}

void RingBell(ConsoleModel& console) {
  console.bells = std::min(console.bells + 1, kMaxBellsAtOnce);
  Record(console, static_cast<char>(kBell));
}

void WriteTeletype(ConsoleModel& console, std::string_view bytes) {
  if (bytes.empty()) return;
  TakePendingScroll(console);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == kCarriageReturn) {
      console.column = 1;
      Record(console, c);
    } else if (byte == kLineFeed) {
      // A line feed ends a pending wrap as a terminal's does.
      console.column = std::min(console.column, kScreenColumns);
      NextRow(console);
      Record(console, c);
    } else if (byte == kBell) {
      RingBell(console);
    } else {
      PutCharacter(console, byte, /*teletype=*/true);
    }
  }
}

void TakeStartPosition(ConsoleModel& console, int row, int column) {
  console.row = Clamp(row, 1, kScreenRows);
  console.column = Clamp(column, 1, kScreenColumns);
  if (console.row == kScreenRows) {
    console.row = kLastScrollingRow;
    console.scroll_pending = true;
  }
}

void TakePositionAfterCommand(ConsoleModel& console, int row, int column) {
  console.scroll_pending = false;
  console.row = Clamp(row, 1, kScreenRows);
  console.column = Clamp(column, 1, kScreenColumns);
  if (console.row == kScreenRows) DoLineEnd(console);
}
