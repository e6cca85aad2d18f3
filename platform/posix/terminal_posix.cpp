// The console on a POSIX terminal: taking it over and giving it back, keys
// through the cursor-report filter and the key decoder, and a wait in
// poll() that costs nothing while the speaker does not press a button. The
// modes are in terminal_modes_posix.cpp, the signal handlers in
// terminal_signals_posix.cpp, the rendering in terminal_output_posix.cpp.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/cursor_report.h"
#include "core/key_decoder.h"
#include "core/key_queue.h"
#include "core/terminal_keys.h"
#include "platform/host/host_terminal.h"
#include "platform/posix/codeset_posix.h"
#include "platform/posix/standard_descriptors_posix.h"
#include "platform/posix/terminal_description.h"
#include "platform/posix/terminal_modes_posix.h"
#include "platform/posix/terminal_output_posix.h"
#include "platform/posix/terminal_sequences_posix.h"
#include "platform/posix/terminal_signals_posix.h"
#include "platform/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kAskCursorPosition = "\x1b[6n";
// A terminal that answers the cursor question at all begins to do so at
// once; one that does not must not hold up the start for long. Once the
// answer has begun, its rest is waited for as long as the filter holds it.
constexpr auto kCursorReportTimeout = std::chrono::milliseconds(200);
// Input is taken from the terminal a little at a time and only when every
// key read before is handled: the rest of a paste waits in the terminal's
// queue, not in ours. A presenter's key is at most a few bytes.
constexpr std::size_t kInputChunk = 64;
// Keys the cursor question may read past to reach its answer; beyond that
// the answer counts as not given.
constexpr std::size_t kKeysBeforeReport = 64;

// The terminal as found, and what the program has read from it.
struct TerminalInput {
  bool input_is_console = false;
  bool output_is_console = false;
  // Keys arrive in the locale's codeset; the decoder reads UTF-8.
  std::optional<KeysInCodeset> codeset_keys;
  KeyDecoder decoder;
  KeyQueue keys;
  CursorReportFilter reports;
};
TerminalInput g_terminal;

// Whether standard output writes to the terminal whose modes the program
// sets through standard input.
bool OutputIsInputTerminal() {
  struct stat input {};
  struct stat output {};
  return g_terminal.output_is_console && fstat(STDIN_FILENO, &input) == 0 &&
         fstat(STDOUT_FILENO, &output) == 0 && input.st_rdev == output.st_rdev;
}

void TakeRawMode() {
  if (EnterRawMode()) SetBareLineFeed(OutputIsInputTerminal());
}

void GiveRawModeBack(bool echo = true) {
  LeaveRawMode(echo);
  SetBareLineFeed(false);
}

void FeedKeys(std::string_view bytes) {
  FeedBytes(g_terminal.decoder, g_terminal.codeset_keys->ToUtf8(bytes),
            Clock::now(), g_terminal.keys);
}

// Passes input to the decoder, taking out the cursor reports awaited.
void TakeInput(std::string_view bytes) {
  FeedKeys(FilterCursorReports(g_terminal.reports, bytes, Clock::now()));
}

[[noreturn]] void EndOfInput() { EndProgram(); }

// The start of an answer that has not come whole in its wait is keys; a
// lone ESC counts as the Esc key once its deadline has passed.
void ExpireEscapeIfDue() {
  const Clock::time_point now = Clock::now();
  FeedKeys(PassReportTime(g_terminal.reports, now));
  PassTime(g_terminal.decoder, now, g_terminal.keys);
}

// When the bytes waiting in the filter or the decoder count as finished,
// unless more arrive; nothing while none wait.
std::optional<Clock::time_point> InputDeadline() {
  const auto held = HeldBytesDeadline(g_terminal.reports);
  const auto pending = KeyDeadline(g_terminal.decoder);
  if (held && pending) return std::min(*held, *pending);
  return held ? held : pending;
}

// Reads one chunk of what the terminal has sent, without waiting; false
// when nothing was waiting.
bool ReadTerminalInput() {
  char buffer[kInputChunk];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
      TakeInput(std::string_view(buffer, static_cast<std::size_t>(count)));
      return true;
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      return false;
    } else {
      EndOfInput();  // the terminal hung up
    }
  }
}

// Reads chunks until a key is decoded or nothing more waits; a lone ESC
// counts as the Esc key only once nothing follows it.
void ReadUntilKey() {
  while (g_terminal.keys.empty() && ReadTerminalInput()) {
  }
  if (g_terminal.keys.empty()) ExpireEscapeIfDue();
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// Asks the terminal where its cursor is; nothing when it does not say so
// in time. Keys typed ahead of the answer stay queued; an answer that comes
// later is still taken out of the keys.
std::optional<CursorReport> AskCursorPosition() {
  CursorReportFilter& reports = g_terminal.reports;
  AwaitCursorReport(reports, Clock::now());
  WriteAll(kAskCursorPosition);
  const Clock::time_point begun = Clock::now() + kCursorReportTimeout;
  while (!reports.report && g_terminal.keys.size() < kKeysBeforeReport) {
    const auto held = HeldBytesDeadline(reports);
    const int timeout =
        MillisecondsUntil(held ? std::max(*held, begun) : begun);
    if (timeout == 0) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(input.revents & POLLIN)) break;
    ReadTerminalInput();
  }
  return reports.report;
}

// Standard input is no terminal: each byte is a key, its end the end.
Text ReadByteKey() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = poll(&input, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return {};
  char byte;
  ssize_t count;
  do {
    count = read(STDIN_FILENO, &byte, 1);
  } while (count < 0 && errno == EINTR);
  if (count == 1) return Text(1, byte);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
  EndOfInput();
}

// Asks the terminal for its cursor and hands the answer to |take| as the
// write position; without an answer nothing changes.
void TakeTerminalCursor(void (*take)(ConsoleModel&, int, int)) {
  if (const auto cursor = AskCursorPosition()) {
    // A cursor outside the screen counts as its nearest cell: below row 25
    // of a taller terminal as row 25, where the screen scrolls.
    const ScreenPlace place =
        ScreenPlaceOfTerminal(cursor->row, cursor->column);
    take(Console(), place.row, place.column);
    if (place.exact) KnowCursorAt(place.row, place.column);
  }
}

// The keys typed while the command ran are thrown away (the caller
// discards what is left); they are read and dropped here a chunk at a
// time, so that a paste meanwhile does not pile up in the queue. A lone ESC
// among them is a key only once its wait is over: that wait is waited out
// here, so it goes with the others.
void FinishKeysTypedMeanwhile() {
  while (ReadTerminalInput()) g_terminal.keys.clear();
  while (const auto deadline = KeyDeadline(g_terminal.decoder)) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, MillisecondsUntil(*deadline));
    while (ReadTerminalInput()) g_terminal.keys.clear();
    ExpireEscapeIfDue();
  }
  g_terminal.keys.clear();
}

}  // namespace

void OpenConsole() {
  OpenMissingStandardDescriptors();
  g_terminal.input_is_console = isatty(STDIN_FILENO) == 1;
  g_terminal.output_is_console = isatty(STDOUT_FILENO) == 1;
  OpenOutput(g_terminal.output_is_console);
  if (!g_terminal.input_is_console && !g_terminal.output_is_console) return;
  KeepTerminalAsFound(g_terminal.input_is_console,
                      g_terminal.output_is_console);
  const TerminalDescription description = ReadTerminalDescription();
  g_terminal.codeset_keys.emplace(CodesetOfLocale());
  ChooseGlyphs(description.line_set);
  SetEraseFillsBackground(description.erase_fills_background);
  LearnTerminalKeys(g_terminal.decoder, description.keys);
  PrepareModeStrings(description, ChosenGlyphs());
  if (g_terminal.output_is_console) ReadTerminalSize();
  OpenWakePipe();
  InstallSignalHandlers();
  TakeRawMode();
  // The terminal keeps what it shows; the program's writes always reach it.
  MarkOutputStale();
  if (g_terminal.input_is_console && g_terminal.output_is_console) {
    TakeOutput(TakeSequence());
    TakeTerminalCursor(TakeStartPosition);
  }
}

void RestoreConsole() {
  GiveRawModeBack();
  GiveOutputBack();
}

bool StandardInputIsConsole() { return g_terminal.input_is_console; }

bool StandardOutputIsConsole() { return g_terminal.output_is_console; }

void RenderConsole() { Render(false); }

void RenderLastScreen() { Render(true, /*last=*/true); }

Text ReadKey() {
  // What the last key made the program write goes out before the next.
  if (!g_terminal.output_is_console) RenderToFile();
  if (!g_terminal.input_is_console) return ReadByteKey();
  ReadUntilKey();
  return TakeKey(g_terminal.keys);
}

void ReleaseTimeSlice() {
  RenderConsole();
  int timeout = -1;
  if (!g_terminal.keys.empty()) {
    timeout = 0;
  } else if (const auto deadline = InputDeadline();
             g_terminal.input_is_console && deadline) {
    timeout = MillisecondsUntil(*deadline);
  }
  const int wake = WakeDescriptor();
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
  const nfds_t count = wake >= 0 ? 2 : 1;
  const int ready = poll(waits, count, timeout);
  if (ready > 0 && count == 2 && (waits[1].revents & POLLIN)) DrainWakePipe();
  // A terminal that hung up would wake every poll at once from now on.
  if (ready > 0 && g_terminal.input_is_console &&
      (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    EndOfInput();
  }
  // Bytes waiting may still finish the sequence: ReadKey reads them first.
  const bool input_waits = ready > 0 && (waits[0].revents & POLLIN);
  if (g_terminal.input_is_console && !input_waits) ExpireEscapeIfDue();
}

void Beep() { RingBell(Console()); }

void HandConsoleToCommand() {
  Render(true);
  GiveOutputToCommand();
  GiveRawModeBack(/*echo=*/false);
  InstallCommandHandlers();
}

void TakeConsoleBack() {
  InstallTerminationHandlers();
  TakeRawMode();
  const bool both = g_terminal.input_is_console && g_terminal.output_is_console;
  if (g_terminal.output_is_console) {
    // The modes the command left go, VT52 mode first, without erasing
    // anything. Then the normal screen: the cursor that counts is the one
    // there, and so are the keyboard's flags.
    TakeOutput((both ? TakeSequence()
                     : std::string(kNormalModes) + std::string(kHideCursor)) +
               std::string(kNormalScreen) + std::string(kNormalKeyboard));
  }
  // The command may have drawn anywhere, or cleared the terminal: the next
  // render paints it whole.
  ForgetOutput();
  if (both) {
    // Without an answer the write position stays where the command began.
    TakeTerminalCursor(TakePositionAfterCommand);
  }
  // Asked before: this homes the cursor.
  if (g_terminal.output_is_console) UseWholeScreen();
  if (g_terminal.input_is_console) FinishKeysTypedMeanwhile();
}

void WaitForPromptKey() {
  Render(false, /*last=*/true);
  // Keys typed before the prompt do not answer it.
  if (g_terminal.input_is_console) {
    while (ReadTerminalInput()) g_terminal.keys.clear();
  }
  g_terminal.keys.clear();
  g_terminal.decoder.pending.clear();
  WaitForKey();
}
