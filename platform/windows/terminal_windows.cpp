// The console on Windows: cells drawn into the console window by
// difference with the wide-character calls, keys from the console's key
// events, and a wait on the console input handle that costs nothing while
// the speaker does not press a button.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/console_keys.h"
#include "core/cp437.h"
#include "core/screen_diff.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace {

// Where the control handler stands; it runs on a thread of its own.
enum class Owner : LONG { kNobody, kProgram, kCommand };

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
  // The window's top left where the model was last drawn.
  SHORT origin_left = -1;
  SHORT origin_top = -1;
  ShownScreen shown;
  std::deque<Text> keys;
};
ConsoleState state;

// Reads the console's modes back as they were found: for every way out,
// also from the control handler's thread and the crash filter.
void RestoreModes() {
  if (state.restored.exchange(true)) return;
  if (state.has_input_mode) SetConsoleMode(state.input, state.saved_input_mode);
  if (state.has_output_mode) {
    SetConsoleMode(state.output, state.saved_output_mode);
  }
  if (state.has_cursor) SetConsoleCursorInfo(state.output, &state.saved_cursor);
}

// Ctrl+C typed for the program: the ordinary key 3, as if it came as a key
// event. Ctrl+Break never reaches the program; both reach a running command
// only, which keeps its own handling since a handler, unlike "ignore", is not
// inherited.
BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      if (state.owner.load() == Owner::kProgram && state.input_is_console) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = TRUE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = 'C';
        record.Event.KeyEvent.wVirtualScanCode = 0x2E;
        record.Event.KeyEvent.uChar.UnicodeChar = 3;
        record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        DWORD written = 0;
        WriteConsoleInputW(state.input, &record, 1, &written);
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
  return state.output_is_console &&
         GetConsoleScreenBufferInfo(state.output, &info) != 0;
}

void SetCursorVisible(bool visible) {
  if (!state.has_cursor) return;
  CONSOLE_CURSOR_INFO cursor = state.saved_cursor;
  cursor.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(state.output, &cursor);
  state.cursor_hidden = !visible;
}

void EnterProgramModes() {
  // No line input, no echo, no Ctrl+C processing: every key is an event;
  // a resized window is one too.
  if (state.has_input_mode) {
    SetConsoleMode(state.input, ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT);
  }
  state.restored = false;
  state.owner = Owner::kProgram;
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

// Writes |count| cells of |row| from |column| (both 1-based) at once.
void WriteRun(const ConsoleModel& model, int row, int column, int count) {
  std::array<CHAR_INFO, kScreenColumns> run{};
  for (int i = 0; i < count; ++i) {
    run[static_cast<std::size_t>(i)] =
        CharInfoOf(model.cells[CellIndex(row, column + i)]);
  }
  SMALL_RECT target{};
  target.Left = static_cast<SHORT>(state.origin_left + column - 1);
  target.Top = static_cast<SHORT>(state.origin_top + row - 1);
  target.Right = static_cast<SHORT>(target.Left + count - 1);
  target.Bottom = target.Top;
  WriteConsoleOutputW(state.output, run.data(),
                      COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                      &target);
}

bool MustWrite(const ConsoleModel& model, int i) {
  const ShownScreen& shown = state.shown;
  if (!shown.known) return true;
  return model.touched[i] &&
         (shown.stale[i] || shown.cells[i] != model.cells[i]);
}

// Cells that may be written again without harm: surely shown as they are.
bool SafeToRewrite(const ConsoleModel& model, int i) {
  return state.shown.known && !state.shown.stale[i] &&
         state.shown.cells[i] == model.cells[i];
}

void WriteChangedCells(const ConsoleModel& model) {
  for (int row = 1; row <= kScreenRows; ++row) {
    int column = 1;
    while (column <= kScreenColumns) {
      if (!MustWrite(model, CellIndex(row, column))) {
        ++column;
        continue;
      }
      int end = column;  // last cell that must be written in this run
      for (int next = column + 1; next <= kScreenColumns; ++next) {
        const int i = CellIndex(row, next);
        if (MustWrite(model, i)) {
          end = next;
        } else if (!SafeToRewrite(model, i)) {
          break;
        }
      }
      WriteRun(model, row, column, end - column + 1);
      for (int c = column; c <= end; ++c) {
        const int i = CellIndex(row, c);
        state.shown.cells[i] = model.cells[i];
        state.shown.stale.reset(i);
      }
      column = end + 1;
    }
  }
}

void ClearWindow(const ConsoleModel& model,
                 const CONSOLE_SCREEN_BUFFER_INFO& info) {
  const WORD attribute = CurrentAttribute(model);
  const SHORT width = static_cast<SHORT>(info.srWindow.Right -
                                         info.srWindow.Left + 1);
  for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
    DWORD done = 0;
    const COORD start{info.srWindow.Left, y};
    FillConsoleOutputCharacterW(state.output, L' ', static_cast<DWORD>(width),
                                start, &done);
    FillConsoleOutputAttribute(state.output, attribute,
                               static_cast<DWORD>(width), start, &done);
  }
  state.shown.cells.fill(Cell{' ', static_cast<std::uint8_t>(attribute)});
  state.shown.stale.reset();
  state.shown.known = true;
}

void ScrollWindow(const ConsoleModel& model, int scrolls) {
  const int count = std::min(scrolls, kLastScrollingRow);
  const WORD attribute = CurrentAttribute(model);
  SMALL_RECT area{};
  area.Left = state.origin_left;
  area.Top = state.origin_top;
  area.Right = static_cast<SHORT>(state.origin_left + kScreenColumns - 1);
  area.Bottom = static_cast<SHORT>(state.origin_top + kLastScrollingRow - 1);
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = L' ';
  fill.Attributes = attribute;
  const COORD destination{state.origin_left,
                          static_cast<SHORT>(state.origin_top - count)};
  ScrollConsoleScreenBufferW(state.output, &area, &area, destination, &fill);

  // The console fills the new rows with |fill| itself.
  ScrollShown(state.shown, count, attribute, false);
}

void SoundBells(int bells) {
  static const wchar_t kBell[] = L"\a";
  for (int i = 0; i < bells; ++i) {
    DWORD written = 0;
    WriteConsoleW(state.output, kBell, 1, &written, nullptr);
  }
}

void PlaceCursor(const ConsoleModel& model) {
  const int column = std::min(model.column, kScreenColumns);
  SetConsoleCursorPosition(
      state.output,
      COORD{static_cast<SHORT>(state.origin_left + column - 1),
            static_cast<SHORT>(state.origin_top + model.row - 1)});
}

void RenderToConsole(bool place_cursor) {
  ConsoleModel& console = Console();
  console.transcript.clear();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!ScreenInfo(info)) return;
  // A window that moved over its buffer shows other cells now.
  if (info.srWindow.Left != state.origin_left ||
      info.srWindow.Top != state.origin_top) {
    state.origin_left = info.srWindow.Left;
    state.origin_top = info.srWindow.Top;
    state.shown.stale.set();
  }
  const bool changes = console.cleared || console.scrolls > 0 ||
                       console.bells > 0 || console.touched.any() ||
                       !state.shown.known;
  if (changes && !state.cursor_hidden) SetCursorVisible(false);
  if (console.cleared) {
    ClearWindow(console, info);
  } else if (state.shown.known && console.scrolls > 0) {
    ScrollWindow(console, console.scrolls);
  }
  SoundBells(console.bells);
  WriteChangedCells(console);
  state.shown.known = true;
  if (place_cursor) PlaceCursor(console);
  console.touched.reset();
  console.cleared = false;
  console.scrolls = 0;
  console.bells = 0;
}

void WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 16));
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr) ||
        written == 0) {
      return;  // nowhere left to show it
    }
    bytes.remove_prefix(written);
  }
}

// Standard output is a file or a pipe: it gets the written text as code
// page 437 bytes with CR LF line ends and the bells.
void RenderToFile() {
  ConsoleModel& console = Console();
  WriteAll(state.output, console.transcript);
  console.transcript.clear();
  console.touched.reset();
  console.cleared = false;
  console.scrolls = 0;
  console.bells = 0;
}

void Render(bool place_cursor) {
  if (state.output_is_console) {
    RenderToConsole(place_cursor);
  } else {
    RenderToFile();
  }
}

// Takes waiting console events until a key is among them, so that a paste
// of any size waits in the console's buffer, not in the program's memory.
void ReadConsoleEvents() {
  while (state.keys.empty()) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(state.input, &waiting) || waiting == 0) {
      return;
    }
    std::array<INPUT_RECORD, 64> records{};
    DWORD got = 0;
    if (!ReadConsoleInputW(state.input, records.data(),
                           static_cast<DWORD>(records.size()), &got) ||
        got == 0) {
      return;
    }
    for (DWORD i = 0; i < got; ++i) {
      // The next render paints the resized window whole.
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
        state.shown.known = false;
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
        state.keys.push_back(text);
      }
    }
  }
}

Text TakeQueuedKey() {
  if (state.keys.empty()) return {};
  Text key = std::move(state.keys.front());
  state.keys.pop_front();
  return key;
}

[[noreturn]] void EndOfInput() { EndProgram(); }

// Standard input is no console: each byte is a key, its end the end.
Text ReadByteKey() {
  if (state.input_type == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (PeekNamedPipe(state.input, nullptr, 0, nullptr, &available,
                      nullptr)) {
      if (available == 0) return {};
    } else if (GetLastError() == ERROR_BROKEN_PIPE) {
      EndOfInput();  // the writer has gone
    }
    // A pipe that cannot be peeked at is read as it comes.
  }
  char byte = 0;
  DWORD got = 0;
  if (!ReadFile(state.input, &byte, 1, &got, nullptr) || got == 0) {
    EndOfInput();
  }
  return Text(1, byte);
}

// The console cursor as a place in the model, relative to the window.
bool ConsoleCursor(int& row, int& column) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!ScreenInfo(info)) return false;
  row = info.dwCursorPosition.Y - info.srWindow.Top + 1;
  column = info.dwCursorPosition.X - info.srWindow.Left + 1;
  return true;
}

void TakeConsoleCursor(void (*take)(ConsoleModel&, int, int)) {
  int row = 0;
  int column = 0;
  if (ConsoleCursor(row, column)) take(Console(), row, column);
}

}  // namespace

void OpenConsole() {
  state.input = GetStdHandle(STD_INPUT_HANDLE);
  state.output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  state.input_is_console = GetConsoleMode(state.input, &mode) != 0;
  if (state.input_is_console) {
    state.has_input_mode = true;
    state.saved_input_mode = mode;
  } else {
    state.input_type = GetFileType(state.input);
  }
  state.output_is_console = GetConsoleMode(state.output, &mode) != 0;
  if (state.output_is_console) {
    state.has_output_mode = true;
    state.saved_output_mode = mode;
    state.has_cursor =
        GetConsoleCursorInfo(state.output, &state.saved_cursor) != 0;
  }
  // Only a redirected output needs the written text.
  Console().transcript_kept = !state.output_is_console;
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  EnterProgramModes();
  // The console keeps what it shows; the program's writes always reach it.
  MarkShownStale(state.shown);
  TakeConsoleCursor(TakeStartPosition);
}

void RestoreConsole() {
  state.owner = Owner::kNobody;
  RestoreModes();
  state.cursor_hidden = false;
}

bool StandardInputIsConsole() { return state.input_is_console; }

bool StandardOutputIsConsole() { return state.output_is_console; }

void RenderConsole() { Render(false); }

Text ReadKey() {
  if (!state.input_is_console) return ReadByteKey();
  ReadConsoleEvents();
  return TakeQueuedKey();
}

void ReleaseTimeSlice() {
  RenderConsole();
  if (!state.keys.empty()) return;
  if (state.input_is_console) {
    // Signalled while events wait; ReadKey takes all of them, so this
    // sleeps until the next one.
    WaitForSingleObject(state.input, INFINITE);
  } else if (state.input_type == FILE_TYPE_PIPE) {
    Sleep(10);  // a pipe cannot be waited on
  }
}

void Beep() { RingBell(Console()); }

void EndProgram(int exit_status) {
  CloseAllFiles();
  Render(true);
  RestoreConsole();
  std::exit(exit_status);
}

void HandConsoleToCommand() {
  Render(true);
  RestoreConsole();
  if (state.output_is_console) SetCursorVisible(true);
  state.owner = Owner::kCommand;
}

void TakeConsoleBack() {
  EnterProgramModes();
  if (state.output_is_console) SetCursorVisible(false);
  // The command may have drawn anywhere.
  MarkShownStale(state.shown);
  TakeConsoleCursor(TakePositionAfterCommand);
}

void WaitForPromptKey() {
  RenderConsole();
  if (state.input_is_console) FlushConsoleInputBuffer(state.input);
  state.keys.clear();
  WaitForKey();
}
