#include "platform/windows/terminal_output_windows.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/console.h"
#include "core/cp437.h"
#include "core/shown_screen.h"
#include "platform/windows/handle_windows.h"
#include "platform/windows/terminal_state_windows.h"

bool ScreenInfo(CONSOLE_SCREEN_BUFFER_INFO& info) {
  return g_console.output_is_console &&
         GetConsoleScreenBufferInfo(g_console.output, &info) != 0;
}

void SetCursorVisible(bool visible) {
  if (!g_console.has_cursor) return;
  CONSOLE_CURSOR_INFO cursor = g_console.saved_cursor;
  cursor.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(g_console.output, &cursor);
  g_console.cursor_hidden = !visible;
}

namespace {

WCHAR WideGlyph(unsigned char byte) {
  return static_cast<WCHAR>(GlyphOf(byte));
}

CHAR_INFO CharInfoOf(const Cell& cell) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = WideGlyph(cell.character);
  // The console's attribute bits are the PC's, blink being the bright
  // background the console shows for it.
  info.Attributes = cell.attribute;
  return info;
}

// Writes the cells of |run| at once.
void WriteRun(const ConsoleModel& model, const CellRun& run) {
  const int count = run.last - run.first + 1;
  std::array<CHAR_INFO, kScreenColumns> cells{};
  for (int i = 0; i < count; ++i) {
    cells[static_cast<std::size_t>(i)] =
        CharInfoOf(model.cells[CellIndex(run.row, run.first + i)]);
  }
  SMALL_RECT target{};
  target.Left = static_cast<SHORT>(g_console.origin_left + run.first - 1);
  target.Top = static_cast<SHORT>(g_console.origin_top + run.row - 1);
  target.Right = static_cast<SHORT>(target.Left + count - 1);
  target.Bottom = target.Top;
  WriteConsoleOutputW(g_console.output, cells.data(),
                      COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                      &target);
}

void WriteChangedCells(const ConsoleModel& model) {
  for (int row = 1; row <= kScreenRows; ++row) {
    int column = 1;
    while (const auto run =
               NextRunToWrite(model, g_console.shown, row, column)) {
      WriteRun(model, *run);
      NoteWritten(model, *run, g_console.shown);
      column = run->last + 1;
    }
  }
}

// Fills every cell of the visible window with blanks of |attribute|.
void ClearWindow(WORD attribute) {
  const SMALL_RECT& window = g_console.window;
  const SHORT width = static_cast<SHORT>(window.Right - window.Left + 1);
  for (SHORT y = window.Top; y <= window.Bottom; ++y) {
    DWORD done = 0;
    const COORD start{window.Left, y};
    FillConsoleOutputCharacterW(g_console.output, L' ',
                                static_cast<DWORD>(width), start, &done);
    FillConsoleOutputAttribute(g_console.output, attribute,
                               static_cast<DWORD>(width), start, &done);
  }
  NoteErased(g_console.shown, attribute);
}

// The screen placed in the window as the shown screen has it: centred once
// the launcher's picture has begun, else at the window's top left.
void PlaceOrigin() {
  g_console.origin_left =
      static_cast<SHORT>(g_console.window.Left + g_console.shown.left);
  g_console.origin_top =
      static_cast<SHORT>(g_console.window.Top + g_console.shown.top);
}

// Follows the window over its buffer: moved (the speaker scrolled back) or
// resized, it shows other cells now. The launcher's picture is then painted
// whole where it stands in the window now; before it begins, the screen
// stays at the window's top left and the cells it writes are sent again.
void FollowWindow(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  const SMALL_RECT& now = info.srWindow;
  SMALL_RECT& last = g_console.window;
  if (now.Left == last.Left && now.Top == last.Top && now.Right == last.Right &&
      now.Bottom == last.Bottom) {
    return;
  }
  last = now;
  SetTerminalSize(g_console.shown, now.Right - now.Left + 1,
                  now.Bottom - now.Top + 1);
  if (g_console.shown.centred) {
    g_console.shown.known = false;
  } else {
    PlaceOrigin();
    g_console.shown.stale.set();
  }
}

void ScrollWindow(const ConsoleModel& model, int scrolls) {
  const int count = std::min(scrolls, kLastScrollingRow);
  const WORD attribute = CurrentAttribute(model);
  SMALL_RECT area{};
  area.Left = g_console.origin_left;
  area.Top = g_console.origin_top;
  area.Right = static_cast<SHORT>(g_console.origin_left + kScreenColumns - 1);
  area.Bottom =
      static_cast<SHORT>(g_console.origin_top + kLastScrollingRow - 1);
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = L' ';
  fill.Attributes = attribute;
  const COORD destination{g_console.origin_left,
                          static_cast<SHORT>(g_console.origin_top - count)};
  ScrollConsoleScreenBufferW(g_console.output, &area, &area, destination,
                             &fill);

  // The console fills the new rows with |fill| itself.
  ScrollShown(g_console.shown, count, attribute, false);
}

void SoundBells(int bells) {
  static const wchar_t kBell[] = L"\a";
  for (int i = 0; i < bells; ++i) {
    DWORD written = 0;
    WriteConsoleW(g_console.output, kBell, 1, &written, nullptr);
  }
}

// The cursor at the write position (column 81 shows as column 80); one in
// column 1 at the window's left edge, where cmd writes its next line.
void PlaceCursor(const ConsoleModel& model) {
  const int column = std::min(model.column, kScreenColumns);
  const SHORT x = model.column == 1
                      ? g_console.window.Left
                      : static_cast<SHORT>(g_console.origin_left + column - 1);
  SetConsoleCursorPosition(
      g_console.output,
      COORD{x, static_cast<SHORT>(g_console.origin_top + model.row - 1)});
}

void RenderToConsole(bool place_cursor) {
  ConsoleModel& console = Console();
  console.transcript.clear();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!ScreenInfo(info)) return;
  FollowWindow(info);
  const bool changes = console.cleared || console.scrolls > 0 ||
                       console.bells > 0 || console.touched.any() ||
                       !g_console.shown.known;
  if (changes && !g_console.cursor_hidden) SetCursorVisible(false);
  if (console.cleared) {
    // The launcher's picture begins: centred in the window, all else black.
    CentreScreen(g_console.shown);
    PlaceOrigin();
    ClearWindow(CurrentAttribute(console));
  } else if (!g_console.shown.known) {
    // Resized, or after a command: the whole window anew, in the launcher's
    // black, and every cell of the model that the clear did not paint.
    if (g_console.shown.centred) CentreScreen(g_console.shown);
    PlaceOrigin();
    ClearWindow(kBlackBlank.attribute);
    console.touched.set();
  } else if (console.scrolls > 0) {
    ScrollWindow(console, console.scrolls);
  }
  SoundBells(console.bells);
  WriteChangedCells(console);
  g_console.shown.known = true;
  if (place_cursor) PlaceCursor(console);
  MarkRendered(console);
}

// Standard output is a file or a pipe: it gets the written text as code
// page 437 bytes with CR LF line ends and the bells.
void RenderToFile() {
  ConsoleModel& console = Console();
  WriteAll(g_console.output, console.transcript);
  console.transcript.clear();
  MarkRendered(console);
}

}  // namespace

void Render(bool place_cursor) {
  if (g_console.output_is_console) {
    RenderToConsole(place_cursor);
  } else {
    RenderToFile();
  }
}
