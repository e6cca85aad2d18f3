// The console on Windows: cells drawn into the console window by
// difference with the wide-character calls, keys from the console's key
// events, and a wait on the console input handle that costs nothing while
// the speaker does not press a button.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/console_keys.h"
#include "core/cp437.h"
#include "core/key_queue.h"
#include "core/shown_screen.h"
#include "platform/host/host_terminal.h"
#include "platform/terminal.h"
#include "platform/windows/handle_windows.h"

namespace {

// Where the control handler stands; it runs on a thread of its own.
enum class Owner : LONG { kNobody, kProgram, kCommand };

// The console as the program found it and what it has shown and read there.
struct ConsoleState {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  bool input_is_console = false;
  bool output_is_console = false;
  DWORD input_type = FILE_TYPE_UNKNOWN;
  bool has_input_mode = false;
  DWORD saved_input_mode = 0;
  bool has_output_mode = false;
  DWORD saved_output_mode = 0;
  bool has_cursor = false;
  CONSOLE_CURSOR_INFO saved_cursor{};
  bool cursor_hidden = false;
  std::atomic<Owner> owner{Owner::kNobody};
  std::atomic<bool> restored{true};
  // The window over its buffer when the model was last drawn, and the
  // buffer cell where the screen's top left stands in it.
  SMALL_RECT window{-1, -1, -1, -1};
  SHORT origin_left = -1;
  SHORT origin_top = -1;
  ShownScreen shown;
  KeyQueue keys;
};
ConsoleState g_console;

// Reads the console's modes back as they were found: for every way out,
// also from the control handler's thread and the crash filter.
void RestoreModes() {
  if (g_console.restored.exchange(true)) return;
  if (g_console.has_input_mode) {
    SetConsoleMode(g_console.input, g_console.saved_input_mode);
  }
  if (g_console.has_output_mode) {
    SetConsoleMode(g_console.output, g_console.saved_output_mode);
  }
  if (g_console.has_cursor) {
    SetConsoleCursorInfo(g_console.output, &g_console.saved_cursor);
  }
}

// Ctrl+C typed for the program: the ordinary key 3, as if it came as a key
// event. Ctrl+Break never reaches the program; both reach a running command
// only, which keeps its own handling since a handler, unlike "ignore", is not
// inherited.
BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      if (g_console.owner.load() == Owner::kProgram &&
          g_console.input_is_console) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = TRUE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = 'C';
        record.Event.KeyEvent.wVirtualScanCode = 0x2E;
        record.Event.KeyEvent.uChar.UnicodeChar = 3;
        record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        DWORD written = 0;
        WriteConsoleInputW(g_console.input, &record, 1, &written);
      }
      return TRUE;
    case CTRL_BREAK_EVENT:
      return TRUE;
    default:
      // The console window closes, or the session ends: the process goes.
      RestoreModes();
      return FALSE;
  }
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreModes();
  return EXCEPTION_CONTINUE_SEARCH;
}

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

void EnterProgramModes() {
  // No line input, no echo, no Ctrl+C processing: every key is an event;
  // a resized window is one too.
  if (g_console.has_input_mode) {
    SetConsoleMode(g_console.input,
                   ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT);
  }
  g_console.restored = false;
  g_console.owner = Owner::kProgram;
}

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

void Render(bool place_cursor) {
  if (g_console.output_is_console) {
    RenderToConsole(place_cursor);
  } else {
    RenderToFile();
  }
}

// Takes waiting console events until a key is among them, so that a paste
// of any size waits in the console's buffer, not in the program's memory.
void ReadConsoleEvents() {
  while (g_console.keys.empty()) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(g_console.input, &waiting) ||
        waiting == 0) {
      return;
    }
    std::array<INPUT_RECORD, 64> records{};
    DWORD got = 0;
    if (!ReadConsoleInputW(g_console.input, records.data(),
                           static_cast<DWORD>(records.size()), &got) ||
        got == 0) {
      return;
    }
    for (DWORD i = 0; i < got; ++i) {
      // The next render paints the resized window whole.
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
        g_console.shown.known = false;
      }
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      ConsoleKeyEvent event;
      event.key_down = key.bKeyDown != 0;
      event.virtual_key = key.wVirtualKeyCode;
      event.scan_code = key.wVirtualScanCode;
      event.character = key.uChar.UnicodeChar;
      event.control_keys = key.dwControlKeyState;
      Text text = KeyOfEvent(event);
      if (text.empty()) continue;
      // A key held down comes as one event with a count of repeats.
      constexpr WORD kMaxRepeats = 64;
      const WORD repeats = std::clamp<WORD>(key.wRepeatCount, 1, kMaxRepeats);
      for (WORD repeat = 0; repeat < repeats; ++repeat) {
        g_console.keys.push_back(text);
      }
    }
  }
}

[[noreturn]] void EndOfInput() { EndProgram(); }

// Standard input is no console: each byte is a key, its end the end.
Text ReadByteKey() {
  if (g_console.input_type == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (PeekNamedPipe(g_console.input, nullptr, 0, nullptr, &available,
                      nullptr)) {
      if (available == 0) return {};
    } else if (GetLastError() == ERROR_BROKEN_PIPE) {
      EndOfInput();  // the writer has gone
    }
    // A pipe that cannot be peeked at is read as it comes.
  }
  char byte = 0;
  DWORD got = 0;
  if (!ReadFile(g_console.input, &byte, 1, &got, nullptr) || got == 0) {
    EndOfInput();
  }
  return Text(1, byte);
}

// The console cursor as a place in the model: relative to the window, and
// to where the screen stands in it.
void TakeConsoleCursor(void (*take)(ConsoleModel&, int, int)) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!ScreenInfo(info)) return;
  const ScreenPlace place = ScreenPlaceOf(
      g_console.shown, info.dwCursorPosition.Y - info.srWindow.Top + 1,
      info.dwCursorPosition.X - info.srWindow.Left + 1);
  take(Console(), place.row, place.column);
}

}  // namespace

void OpenConsole() {
  g_console.input = GetStdHandle(STD_INPUT_HANDLE);
  g_console.output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  g_console.input_is_console = GetConsoleMode(g_console.input, &mode) != 0;
  if (g_console.input_is_console) {
    g_console.has_input_mode = true;
    g_console.saved_input_mode = mode;
  } else {
    g_console.input_type = GetFileType(g_console.input);
  }
  g_console.output_is_console = GetConsoleMode(g_console.output, &mode) != 0;
  if (g_console.output_is_console) {
    g_console.has_output_mode = true;
    g_console.saved_output_mode = mode;
    g_console.has_cursor =
        GetConsoleCursorInfo(g_console.output, &g_console.saved_cursor) != 0;
  }
  // Only a redirected output needs the written text.
  Console().transcript_kept = !g_console.output_is_console;
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  EnterProgramModes();
  // The console keeps what it shows; the program's writes always reach it.
  MarkShownStale(g_console.shown);
  TakeConsoleCursor(TakeStartPosition);
}

void RestoreConsole() {
  g_console.owner = Owner::kNobody;
  RestoreModes();
  g_console.cursor_hidden = false;
}

bool StandardInputIsConsole() { return g_console.input_is_console; }

bool StandardOutputIsConsole() { return g_console.output_is_console; }

void RenderConsole() { Render(false); }

void RenderLastScreen() { Render(true); }

Text ReadKey() {
  if (!g_console.input_is_console) return ReadByteKey();
  ReadConsoleEvents();
  return TakeKey(g_console.keys);
}

void ReleaseTimeSlice() {
  RenderConsole();
  if (!g_console.keys.empty()) return;
  if (g_console.input_is_console) {
    // Signalled while events wait; ReadKey takes all of them, so this
    // sleeps until the next one.
    WaitForSingleObject(g_console.input, INFINITE);
  } else if (g_console.input_type == FILE_TYPE_PIPE) {
    Sleep(10);  // a pipe cannot be waited on
  }
}

void Beep() { RingBell(Console()); }

void HandConsoleToCommand() {
  Render(true);
  RestoreConsole();
  // The cursor stays hidden: a viewer's window in front of the console
  // leaves the launcher in sight, and a program that draws on the console
  // shows the cursor where it wants one.
  if (g_console.output_is_console) SetCursorVisible(false);
  g_console.owner = Owner::kCommand;
}

void TakeConsoleBack() {
  EnterProgramModes();
  if (g_console.output_is_console) SetCursorVisible(false);
  TakeConsoleCursor(TakePositionAfterCommand);
  // The command may have drawn anywhere, or cleared the window (cls): the
  // next render paints it whole.
  g_console.shown.known = false;
}

void WaitForPromptKey() {
  RenderConsole();
  if (g_console.input_is_console) FlushConsoleInputBuffer(g_console.input);
  g_console.keys.clear();
  WaitForKey();
}
