// The console on a POSIX terminal: raw mode through termios, rendering by
// difference, keys through the key decoder, and a wait in poll() that costs
// nothing while the speaker does not press a button.
#include "system/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "system/console.h"
#include "system/cp437.h"
#include "system/files.h"
#include "system/key_decoder.h"
#include "system/terminal_description.h"
#include "system/screen_diff.h"
#include "system/standard_descriptors_posix.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kAskCursorPosition = "\x1b[6n";
// Normal colours and a visible cursor: what every way out leaves behind.
constexpr char kRestoreSequence[] = "\x1b[0m\x1b[?25h";
// A terminal that answers the cursor question at all does so at once;
// one that does not must not hold up the start for long.
constexpr auto kCursorReportTimeout = std::chrono::milliseconds(200);
constexpr auto kEscapeTimeout =
    std::chrono::milliseconds(kEscapeTimeoutMilliseconds);
// Input is taken from the terminal a little at a time and only when every
// key read before is handled: the rest of a paste waits in the terminal's
// queue, not in ours. A presenter's key is at most a few bytes.
constexpr std::size_t kInputChunk = 64;
// Keys the cursor question may read past to reach its answer; beyond that
// the answer counts as not given.
constexpr std::size_t kKeysBeforeReport = 64;
// Output for a file goes out in pieces of this size.
constexpr std::size_t kFileChunk = 4096;

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kTerminationCount = std::size(kTerminationSignals);
constexpr std::size_t kCrashCount = std::size(kCrashSignals);

// What the signal handlers read: set before they are installed, or atomic.
struct SignalShared {
  termios saved{};
  volatile std::sig_atomic_t raw_mode = 0;
  volatile std::sig_atomic_t output_is_console = 0;
  volatile std::sig_atomic_t resized = 0;
  int wake_write = -1;
  struct sigaction crash_actions[kCrashCount] {};
};
SignalShared shared;

struct TerminalState {
  bool input_is_console = false;
  bool output_is_console = false;
  bool has_saved = false;  // |shared.saved| holds the terminal's modes
  bool raw_mode = false;
  bool output_taken = false;  // our cursor and colour state is on show
  bool cursor_hidden = false;
  bool termination_ignored[kTerminationCount]{};
  ShownScreen shown;
  KeyDecoder decoder;
  std::deque<Text> keys;
  Clock::time_point escape_deadline;
  int wake_read = -1;
  // Cursor reports asked for and not yet seen; a late one must not turn
  // into keys (ESC[1;2R is also Shift+F3).
  int reports_awaited = 0;
  Clock::time_point report_deadline;
  std::string held;  // the start of a report that may still be arriving
  std::optional<std::pair<int, int>> report;
  // The output for a file, reserved at the start: the last piece written
  // before a report of running out must not need new memory.
  std::string file_output;
};
TerminalState state;

void WriteFromSignal(int fd, const void* bytes, std::size_t size) {
  const ssize_t written = write(fd, bytes, size);
  static_cast<void>(written);
}

void RestoreFromSignal() {
  if (shared.raw_mode) tcsetattr(STDIN_FILENO, TCSANOW, &shared.saved);
  if (shared.output_is_console) {
    WriteFromSignal(STDOUT_FILENO, kRestoreSequence,
                    sizeof kRestoreSequence - 1);
  }
}

void OnTerminationSignal(int signal_number) {
  RestoreFromSignal();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);  // delivered with the default action on return
}

void OnCrashSignal(int signal_number, siginfo_t* info, void*) {
  RestoreFromSignal();
  for (std::size_t i = 0; i < kCrashCount; ++i) {
    if (kCrashSignals[i] == signal_number) {
      sigaction(signal_number, &shared.crash_actions[i], nullptr);
    }
  }
  // A fault repeats by itself when the handler returns and then meets the
  // previous action; a sent signal has to be sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
}

void OnResize(int) {
  const int saved_errno = errno;
  shared.resized = 1;
  if (shared.wake_write >= 0) {
    const char byte = 0;
    WriteFromSignal(shared.wake_write, &byte, 1);
  }
  errno = saved_errno;
}

// Ctrl+C and Ctrl+\ typed for a started command reach us too (the same
// process group); they are meant for the command. A handler, unlike
// SIG_IGN, is reset by exec, so the command still gets the default action.
void OnInterruptForCommand(int) {}

void SetHandler(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

void InstallTerminationHandlers() {
  for (std::size_t i = 0; i < kTerminationCount; ++i) {
    if (state.termination_ignored[i]) continue;
    SetHandler(kTerminationSignals[i], OnTerminationSignal, 0);
  }
}

// SIGINT and SIGQUIT only: the others stay as they are.
void SetInterruptHandlers(void (*handler)(int)) {
  for (std::size_t i = 0; i < kTerminationCount; ++i) {
    const int signal_number = kTerminationSignals[i];
    if (state.termination_ignored[i]) continue;
    if (signal_number != SIGINT && signal_number != SIGQUIT) continue;
    SetHandler(signal_number, handler, SA_RESTART);
  }
}

void InstallSignalHandlers() {
  // A signal ignored by whoever started us (nohup, a background job) stays
  // ignored.
  for (std::size_t i = 0; i < kTerminationCount; ++i) {
    struct sigaction current {};
    sigaction(kTerminationSignals[i], nullptr, &current);
    state.termination_ignored[i] = current.sa_handler == SIG_IGN;
  }
  InstallTerminationHandlers();
  for (std::size_t i = 0; i < kCrashCount; ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigaction(kCrashSignals[i], &action, &shared.crash_actions[i]);
  }
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
}

// The self-pipe that wakes poll() when the terminal is resized.
void OpenWakePipe() {
  int ends[2];
  if (pipe(ends) != 0) return;
  for (const int end : ends) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  state.wake_read = ends[0];
  shared.wake_write = ends[1];
}

void DrainWakePipe() {
  char buffer[64];
  while (read(state.wake_read, buffer, sizeof buffer) > 0) {
  }
}

// Whether standard output writes to the terminal whose modes the program
// sets through standard input.
bool OutputIsInputTerminal() {
  struct stat input {};
  struct stat output {};
  return state.output_is_console && fstat(STDIN_FILENO, &input) == 0 &&
         fstat(STDOUT_FILENO, &output) == 0 && input.st_rdev == output.st_rdev;
}

void EnterRawMode() {
  if (!state.has_saved || state.raw_mode) return;
  termios raw = shared.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // The renderer places the cursor itself: no translation of its bytes.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) return;
  state.raw_mode = true;
  shared.raw_mode = 1;
  state.shown.bare_line_feed = OutputIsInputTerminal();
}

void LeaveRawMode() {
  if (!state.raw_mode) return;
  shared.raw_mode = 0;
  state.raw_mode = false;
  state.shown.bare_line_feed = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &shared.saved);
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

// Gives our cursor and colour state back to the terminal.
void GiveOutputBack() {
  if (!state.output_taken) return;
  WriteAll(kRestoreSequence);
  state.output_taken = false;
  state.cursor_hidden = false;
  state.shown.attribute = -1;
}

void RenderToTerminal(bool place_cursor) {
  ConsoleModel& console = Console();
  if (shared.resized) {
    shared.resized = 0;
    state.shown.known = false;  // the next render paints every cell
  }
  std::string out;
  RenderDifference(console, state.shown, place_cursor, out);
  console.transcript.clear();
  if (out.empty()) return;
  if (!state.cursor_hidden) {
    out.insert(0, kHideCursor);
    state.cursor_hidden = true;
    state.output_taken = true;
  }
  WriteAll(out);
}

// Standard output is a file or a pipe: it gets the written text, in UTF-8
// with CR LF line ends and the bells.
void RenderToFile() {
  ConsoleModel& console = Console();
  std::string& out = state.file_output;
  out.clear();
  for (const char c : console.transcript) {
    if (c == '\r' || c == '\n' || c == '\a') {
      out.push_back(c);
    } else {
      AppendUtf8(out, GlyphOf(static_cast<unsigned char>(c)));
    }
    if (out.size() >= kFileChunk) {
      WriteAll(out);
      out.clear();
    }
  }
  console.transcript.clear();
  console.touched.reset();
  console.cleared = false;
  console.scrolls = 0;
  console.bells = 0;
  WriteAll(out);
  out.clear();
}

// The transcript is what a file or a pipe receives. On a terminal the
// screen shows everything, and a transcript would only grow.
void KeepTranscriptForFile() {
  ConsoleModel& console = Console();
  console.transcript_kept = !state.output_is_console;
  if (console.transcript_kept) {
    console.transcript.reserve(kFileChunk);
    state.file_output.reserve(kFileChunk + 4);  // a chunk and one glyph
  }
}

void Render(bool place_cursor) {
  if (state.output_is_console) {
    RenderToTerminal(place_cursor);
  } else {
    RenderToFile();
  }
}

enum class ReportMatch { kNone, kPartial, kFound };

// Looks for a cursor report ESC [ row ; column R in |bytes|. kPartial: the
// bytes end in what may be the start of one, at |begin|.
ReportMatch FindCursorReport(std::string_view bytes, std::size_t& begin,
                             std::size_t& end, int& row, int& column) {
  for (std::size_t start = 0; start < bytes.size(); ++start) {
    if (bytes[start] != '\x1b') continue;
    std::size_t i = start + 1;
    if (i < bytes.size() && bytes[i] != '[') continue;
    ++i;
    int numbers[2] = {0, 0};
    bool broken = false;
    for (int field = 0; field < 2 && !broken; ++field) {
      const std::size_t digits_start = i;
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' &&
             i - digits_start < 5) {
        numbers[field] = numbers[field] * 10 + (bytes[i] - '0');
        ++i;
      }
      if (i >= bytes.size()) break;
      const char separator = field == 0 ? ';' : 'R';
      broken = i == digits_start || bytes[i] != separator;
      if (!broken) ++i;
      if (field == 1 && !broken) {
        begin = start;
        end = i;
        row = numbers[0];
        column = numbers[1];
        return ReportMatch::kFound;
      }
    }
    if (!broken && i >= bytes.size()) {
      begin = start;
      return ReportMatch::kPartial;
    }
  }
  return ReportMatch::kNone;
}

void FeedKeys(std::string_view bytes) {
  if (bytes.empty()) return;
  FeedBytes(state.decoder, bytes, state.keys);
  if (AwaitsTimeout(state.decoder)) {
    state.escape_deadline = Clock::now() + kEscapeTimeout;
  }
}

// Passes input to the decoder, taking out the cursor reports awaited.
void TakeInput(std::string_view bytes) {
  if (state.reports_awaited == 0 && state.held.empty()) {
    FeedKeys(bytes);
    return;
  }
  std::string input = std::move(state.held);
  state.held.clear();
  input.append(bytes);
  std::string_view rest = input;
  while (state.reports_awaited > 0) {
    std::size_t begin = 0, end = 0;
    int row = 0, column = 0;
    const ReportMatch match = FindCursorReport(rest, begin, end, row, column);
    if (match == ReportMatch::kFound) {
      FeedKeys(rest.substr(0, begin));
      rest.remove_prefix(end);
      // Reports come in the order asked: only the last answers the question.
      if (--state.reports_awaited == 0) state.report.emplace(row, column);
      continue;
    }
    if (match == ReportMatch::kPartial &&
        Clock::now() < state.report_deadline) {
      state.held = std::string(rest.substr(begin));
      rest = rest.substr(0, begin);
    }
    break;
  }
  FeedKeys(rest);
}

[[noreturn]] void EndOfInput() { EndProgram(); }

void ExpireEscapeIfDue() {
  if (AwaitsTimeout(state.decoder) && Clock::now() >= state.escape_deadline) {
    ExpireTimeout(state.decoder, state.keys);
  }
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
  while (state.keys.empty() && ReadTerminalInput()) {
  }
  if (state.keys.empty()) ExpireEscapeIfDue();
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// Asks the terminal where its cursor is; nothing when it does not say so
// in time. Keys typed ahead of the answer stay queued.
std::optional<std::pair<int, int>> AskCursorPosition() {
  state.report.reset();
  ++state.reports_awaited;
  WriteAll(kAskCursorPosition);
  state.report_deadline = Clock::now() + kCursorReportTimeout;
  while (!state.report && state.keys.size() < kKeysBeforeReport) {
    const int timeout = MillisecondsUntil(state.report_deadline);
    if (timeout == 0) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(input.revents & POLLIN)) break;
    ReadTerminalInput();
  }
  const std::string held = std::move(state.held);
  state.held.clear();
  FeedKeys(held);
  return state.report;
}

// The terminal's cursor as a place in the 80 by 25 model. A cursor below
// row 25 of a taller terminal counts as row 25, where the screen scrolls.
struct Place {
  int row;
  int column;
  bool exact;  // the terminal's cursor really is there
};

Place PlaceOf(std::pair<int, int> cursor) {
  const int row = std::clamp(cursor.first, 1, kScreenRows);
  const int column = std::clamp(cursor.second, 1, kScreenColumns);
  return {row, column, row == cursor.first && column == cursor.second};
}

void KnowCursorAt(const Place& place) {
  if (!place.exact) return;
  state.shown.cursor_row = place.row;
  state.shown.cursor_column = place.column;
}

Text TakeQueuedKey() {
  if (state.keys.empty()) return {};
  Text key = std::move(state.keys.front());
  state.keys.pop_front();
  return key;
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
    const Place place = PlaceOf(*cursor);
    take(Console(), place.row, place.column);
    KnowCursorAt(place);
  }
}

}  // namespace

void OpenConsole() {
  OpenMissingStandardDescriptors();
  state.input_is_console = isatty(STDIN_FILENO) == 1;
  state.output_is_console = isatty(STDOUT_FILENO) == 1;
  KeepTranscriptForFile();
  if (!state.input_is_console && !state.output_is_console) return;
  shared.output_is_console = state.output_is_console ? 1 : 0;
  state.has_saved =
      state.input_is_console && tcgetattr(STDIN_FILENO, &shared.saved) == 0;
  OpenWakePipe();
  InstallSignalHandlers();
  EnterRawMode();
  // The terminal keeps what it shows; the program's writes always reach it.
  MarkShownStale(state.shown);
  if (state.input_is_console && state.output_is_console) {
    state.output_taken = true;  // a reset on the way out is harmless
    TakeTerminalCursor(TakeStartPosition);
  }
  if (state.input_is_console) {
    const TerminalDescription description = ReadTerminalDescription();
    LearnTerminalKeys(state.decoder, description.keys);
  }
}

void RestoreConsole() {
  LeaveRawMode();
  GiveOutputBack();
}

bool StandardInputIsConsole() { return state.input_is_console; }

bool StandardOutputIsConsole() { return state.output_is_console; }

void RenderConsole() { Render(false); }

Text ReadKey() {
  // What the last key made the program write goes out before the next.
  if (!state.output_is_console) RenderToFile();
  if (!state.input_is_console) return ReadByteKey();
  ReadUntilKey();
  return TakeQueuedKey();
}

Text WaitForKey() {
  for (;;) {
    Text key = ReadKey();
    // A key in hand: the release that follows must not block.
    if (!key.empty()) return key;
    ReleaseTimeSlice();
  }
}

void ReleaseTimeSlice() {
  RenderConsole();
  int timeout = -1;
  if (!state.keys.empty()) {
    timeout = 0;
  } else if (state.input_is_console && AwaitsTimeout(state.decoder)) {
    timeout = MillisecondsUntil(state.escape_deadline);
  }
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {state.wake_read, POLLIN, 0}};
  const nfds_t count = state.wake_read >= 0 ? 2 : 1;
  const int ready = poll(waits, count, timeout);
  if (ready > 0 && count == 2 && (waits[1].revents & POLLIN)) DrainWakePipe();
  // A terminal that hung up would wake every poll at once from now on.
  if (ready > 0 && state.input_is_console &&
      (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    EndOfInput();
  }
  if (state.input_is_console) ExpireEscapeIfDue();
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
  GiveOutputBack();
  LeaveRawMode();
  SetInterruptHandlers(OnInterruptForCommand);
}

// The keys typed while the command ran are thrown away (the caller
// discards what is left); they are read and dropped here a chunk at a
// time, so that a paste meanwhile does not pile up in the queue. A lone ESC
// among them is a key only once its wait is over: that wait is waited out
// here, so it goes with the others.
void FinishKeysTypedMeanwhile() {
  while (ReadTerminalInput()) state.keys.clear();
  while (AwaitsTimeout(state.decoder)) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, MillisecondsUntil(state.escape_deadline));
    while (ReadTerminalInput()) state.keys.clear();
    ExpireEscapeIfDue();
  }
  state.keys.clear();
}

void TakeConsoleBack() {
  InstallTerminationHandlers();
  EnterRawMode();
  if (state.output_is_console) {
    WriteAll(kHideCursor);
    state.cursor_hidden = true;
    state.output_taken = true;
  }
  // The command may have drawn anywhere.
  MarkShownStale(state.shown);
  if (state.input_is_console && state.output_is_console) {
    // Without an answer the write position stays where the command began.
    TakeTerminalCursor(TakePositionAfterCommand);
  }
  if (state.input_is_console) FinishKeysTypedMeanwhile();
}

void WaitForPromptKey() {
  RenderConsole();
  // Keys typed before the prompt do not answer it.
  if (state.input_is_console) {
    while (ReadTerminalInput()) state.keys.clear();
  }
  state.keys.clear();
  state.decoder.pending.clear();
  WaitForKey();
}
