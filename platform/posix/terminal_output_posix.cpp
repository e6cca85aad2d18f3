#include "platform/posix/terminal_output_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

#include "core/console.h"
#include "core/screen_diff.h"
#include "platform/posix/codeset_posix.h"
#include "platform/posix/terminal_modes_posix.h"
#include "platform/posix/terminal_sequences_posix.h"
#include "platform/posix/terminal_signals_posix.h"

namespace {

// Output for a file goes out in pieces of this size.
constexpr std::size_t kFileChunk = 4096;

// What standard output shows of the program.
struct OutputState {
  bool output_is_console = false;
  bool output_taken = false;  // our cursor and colour state is on show
  bool cursor_hidden = false;
  bool notice_shown = false;  // the size notice is on the terminal
  bool clipped = false;       // the last screen was painted cut to the size
  ShownScreen shown;
  // The glyphs of a codeset other than UTF-8, which |shown| points to.
  std::optional<TerminalGlyphs> codeset_glyphs;
  // The output for a file, reserved at the start: the last piece written
  // before a report of running out must not need new memory.
  std::string file_output;
};
OutputState g_output;

// A terminal that does not tell its size counts as large enough.
bool TerminalTooSmall() {
  const int columns = g_output.shown.terminal_columns;
  const int rows = g_output.shown.terminal_rows;
  return columns > 0 && rows > 0 &&
         (columns < kLeastColumns || rows < kLeastRows);
}

// While the terminal is too small the model goes on as always, unseen: the
// size notice stands in for it, bells still sound, and the model's changes
// wait for the whole paint once the terminal is large enough.
void RenderNotice(ConsoleModel& console, std::string& out) {
  out.append(static_cast<std::size_t>(console.bells), '\a');
  console.bells = 0;
  if (g_output.notice_shown) return;
  RenderSizeNotice(g_output.shown, out);
  g_output.notice_shown = true;
}

void RenderToTerminal(bool place_cursor, bool last) {
  ConsoleModel& console = Console();
  if (TakeResized()) {
    ReadTerminalSize();
    g_output.shown.known = false;  // the next render paints every cell
    g_output.notice_shown = false;
  }
  if (TakeContinued()) {
    // The terminal was someone else's meanwhile.
    ForgetShown(g_output.shown);
    g_output.notice_shown = false;
    g_output.clipped = false;
  }
  std::string out;
  if (!TerminalTooSmall()) {
    g_output.notice_shown = false;
    g_output.clipped = false;
    RenderDifference(console, g_output.shown, place_cursor, out);
  } else if (last || g_output.clipped) {
    // The last words of the program stay readable as far as they fit.
    out.append(static_cast<std::size_t>(console.bells), '\a');
    RenderClipped(console, place_cursor, g_output.shown, out);
    MarkRendered(console);
    g_output.notice_shown = false;
    g_output.clipped = true;
  } else {
    RenderNotice(console, out);
  }
  console.transcript.clear();
  if (out.empty()) return;
  if (!g_output.cursor_hidden) {
    out.insert(0, kHideCursor);
    g_output.cursor_hidden = true;
    g_output.output_taken = true;
  }
  WriteAll(out);
}

}  // namespace

void OpenOutput(bool output_is_console) {
  g_output.output_is_console = output_is_console;
  // The transcript is what a file or a pipe receives. On a terminal the
  // screen shows everything, and a transcript would only grow.
  ConsoleModel& console = Console();
  console.transcript_kept = !output_is_console;
  if (console.transcript_kept) {
    console.transcript.reserve(kFileChunk);
    g_output.file_output.reserve(kFileChunk + 4);  // a chunk and one glyph
  }
}

void ChooseGlyphs(const LineSet& line_set) {
  const LocaleCodeset& codeset = CodesetOfLocale();
  if (codeset.utf8) return;
  g_output.shown.glyphs = &g_output.codeset_glyphs.emplace(
      CodesetTerminalGlyphs(codeset, line_set));
}

const TerminalGlyphs* ChosenGlyphs() { return g_output.shown.glyphs; }

void SetEraseFillsBackground(bool fills) {
  g_output.shown.erase_fills_background = fills;
}

void SetBareLineFeed(bool bare) { g_output.shown.bare_line_feed = bare; }

void ReadTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    SetTerminalSize(g_output.shown, size.ws_col, size.ws_row);
  } else {
    SetTerminalSize(g_output.shown, 0, 0);
  }
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd output{STDOUT_FILENO, POLLOUT, 0};
      if (poll(&output, 1, -1) < 0 && errno != EINTR) return;
    } else {
      return;  // nowhere left to show it
    }
  }
}

void Render(bool place_cursor, bool last) {
  if (g_output.output_is_console) {
    RenderToTerminal(place_cursor, last);
  } else {
    RenderToFile();
  }
}

// Standard output is a file or a pipe: it gets the written text, in the
// locale's codeset as plain text, with CR LF line ends and the bells.
void RenderToFile() {
  ConsoleModel& console = Console();
  std::string& out = g_output.file_output;
  out.clear();
  for (const char c : console.transcript) {
    if (c == '\r' || c == '\n' || c == '\a') {
      out.push_back(c);
    } else {
      AppendPlainGlyph(out, static_cast<unsigned char>(c));
    }
    if (out.size() >= kFileChunk) {
      WriteAll(out);
      out.clear();
    }
  }
  console.transcript.clear();
  MarkRendered(console);
  WriteAll(out);
  out.clear();
}

void TakeOutput(std::string_view bytes) {
  g_output.output_taken = true;  // a reset on the way out is harmless
  WriteAll(bytes);
  g_output.cursor_hidden = true;
}

void GiveOutputBack() {
  if (!g_output.output_taken) return;
  WriteAll(LeaveSequence());
  g_output.output_taken = false;
  g_output.cursor_hidden = false;
  g_output.shown.attribute = -1;
}

void GiveOutputToCommand() {
  if (!g_output.output_taken) return;
  WriteAll(CommandSequence());
  g_output.output_taken = false;
  g_output.shown.attribute = -1;
}

void MarkOutputStale() {
  MarkShownStale(g_output.shown);
  g_output.notice_shown = false;
  g_output.clipped = false;
}

void ForgetOutput() {
  ForgetShown(g_output.shown);
  g_output.notice_shown = false;
  g_output.clipped = false;
}

ScreenPlace ScreenPlaceOfTerminal(int row, int column) {
  return ScreenPlaceOf(g_output.shown, row, column);
}

void KnowCursorAt(int row, int column) {
  g_output.shown.cursor_row = row;
  g_output.shown.cursor_column = column;
}

void UseWholeScreen() {
  WriteAll(kWholeScreen);
  g_output.shown.cursor_row = 0;
  g_output.shown.cursor_column = 0;
}
