// The console on a POSIX terminal: raw mode through termios, rendering by
// difference, keys through the key decoder, and a wait in poll() that costs
// nothing while the speaker does not press a button.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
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

#include "core/console.h"
#include "core/cp437.h"
#include "core/key_decoder.h"
#include "core/screen_diff.h"
#include "platform/files.h"
#include "platform/posix/standard_descriptors_posix.h"
#include "platform/posix/terminal_description.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kAskCursorPosition = "\x1b[6n";
// The modes a started command may leave behind that change what the drawing
// does or which bytes arrive, put back as a terminal starts: insert mode
// off, autowrap on, no mouse or focus reports, no bracketed paste, normal
// cursor keys. None of them moves the cursor.
constexpr std::string_view kNormalModes =
    "\x1b[4l\x1b[?7h\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l"
    "\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1004l\x1b[?2004l\x1b[?1l";
// The normal screen, without the cursor restore of mode 1049 (which would
// put a command's cursor somewhere it never was).
constexpr std::string_view kNormalScreen = "\x1b[?1047l";
// The whole screen as scrolling region and origin mode off; both home the
// cursor.
constexpr std::string_view kWholeScreen = "\x1b[?6l\x1b[r";
// The same without losing the cursor: saved and restored around it.
constexpr std::string_view kWholeScreenKeepingCursor =
    "\x1b" "7\x1b[?6l\x1b[r\x1b" "8";
constexpr std::string_view kBottomLeft = "\x1b[25H";
// Normal colours and a visible cursor.
constexpr std::string_view kNormalColoursAndCursor = "\x1b[0m\x1b[?25h";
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

// Every signal whose default action ends the process, except the crashes
// below: the terminal is given back, then the default action follows.
constexpr int kTerminationSignals[] = {
    SIGTERM, SIGHUP,  SIGINT,    SIGQUIT,  SIGPIPE, SIGUSR1, SIGUSR2,
    SIGALRM, SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kCrashCount = std::size(kCrashSignals);

// What the signal handlers read: set before they are installed, or atomic.
struct SignalShared {
  termios saved{};
  termios raw{};
  // The terminal's modes are not those found at start (raw, or echo off
  // for a command).
  volatile std::sig_atomic_t modes_changed = 0;
  // The program draws on the terminal and reads its keys (not while a
  // command runs): after a stop it takes the terminal again.
  volatile std::sig_atomic_t owns_terminal = 0;
  volatile std::sig_atomic_t output_is_console = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t continue_count = 0;
  int wake_write = -1;
  // Written on every way out, and when the program takes the terminal
  // again; filled before the handlers are installed, never changed after.
  std::string leave;
  std::string take;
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
  // Signals ignored by whoever started us (nohup, a background job) stay
  // ignored.
  bool ignored[NSIG]{};
  TerminalDescription description;
  // The terminal's size; 0 when it does not say.
  int columns = 0;
  int rows = 0;
  bool notice_shown = false;  // the size notice is on the terminal
  bool clipped = false;       // the last screen was painted cut to the size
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
  if (shared.modes_changed) {
    tcsetattr(STDIN_FILENO, TCSANOW, &shared.saved);
    shared.modes_changed = 0;
  }
  if (shared.output_is_console) {
    // Whatever the shell writes next goes below the screen; a started
    // command keeps its cursor where it is.
    if (shared.owns_terminal) {
      WriteFromSignal(STDOUT_FILENO, kBottomLeft.data(), kBottomLeft.size());
    }
    WriteFromSignal(STDOUT_FILENO, shared.leave.data(), shared.leave.size());
  }
}

void WakeMainLoop() {
  if (shared.wake_write >= 0) {
    const char byte = 0;
    WriteFromSignal(shared.wake_write, &byte, 1);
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
  WakeMainLoop();
  errno = saved_errno;
}

void OnStopSignal(int);

// The program's modes again, after a stop.
void TakeTerminalFromSignal() {
  if (!shared.owns_terminal) return;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &shared.raw) == 0) {
    shared.modes_changed = 1;
  }
  if (shared.output_is_console) {
    WriteFromSignal(STDOUT_FILENO, shared.take.data(), shared.take.size());
  }
}

void SetStopHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

// A stop (kill -TSTP, Ctrl+Z in a started pager): the terminal goes back
// to the shell, then the process stops as by default. The handler of
// SIGCONT takes it again.
void OnStopSignal(int) {
  const int saved_errno = errno;
  RestoreFromSignal();
  SetStopHandler(SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  const std::sig_atomic_t continues = shared.continue_count;
  raise(SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &stop, &before);  // the process stops here
  sigprocmask(SIG_SETMASK, &before, nullptr);
  SetStopHandler(OnStopSignal);
  // A process group without a shell to continue it is not stopped at all
  // (the system drops the stop): no SIGCONT follows.
  if (shared.continue_count == continues) {
    TakeTerminalFromSignal();
    shared.continued = 1;
    WakeMainLoop();
  }
  errno = saved_errno;
}

// Continued after a stop of any kind: the program's modes again and, from
// the main loop, the whole screen. A started command sets its own modes;
// the screen follows when it returns.
void OnContinue(int) {
  const int saved_errno = errno;
  TakeTerminalFromSignal();
  shared.continue_count = shared.continue_count + 1;
  shared.continued = 1;
  WakeMainLoop();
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

// Calls |each| with every signal number that ends the process by default
// and is no crash.
template <typename Each>
void ForEachTerminationSignal(Each each) {
  for (const int signal_number : kTerminationSignals) each(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX;
       ++signal_number) {
    each(signal_number);
  }
}

void InstallTerminationHandlers() {
  ForEachTerminationSignal([](int signal_number) {
    if (state.ignored[signal_number]) return;
    SetHandler(signal_number, OnTerminationSignal, 0);
  });
}

// SIGINT and SIGQUIT only: the others stay as they are.
void SetInterruptHandlers(void (*handler)(int)) {
  for (const int signal_number : {SIGINT, SIGQUIT}) {
    if (state.ignored[signal_number]) continue;
    SetHandler(signal_number, handler, SA_RESTART);
  }
}

void InstallSignalHandlers() {
  const auto note_ignored = [](int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    state.ignored[signal_number] = current.sa_handler == SIG_IGN;
  };
  ForEachTerminationSignal(note_ignored);
  note_ignored(SIGTSTP);
  InstallTerminationHandlers();
  for (std::size_t i = 0; i < kCrashCount; ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigaction(kCrashSignals[i], &action, &shared.crash_actions[i]);
  }
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  if (!state.ignored[SIGTSTP]) SetStopHandler(OnStopSignal);
  SetHandler(SIGCONT, OnContinue, SA_RESTART);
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
  termios& raw = shared.raw;
  raw = shared.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // The renderer places the cursor itself: no translation of its bytes.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  shared.modes_changed = 1;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) return;
  state.raw_mode = true;
  shared.owns_terminal = 1;
  state.shown.bare_line_feed = OutputIsInputTerminal();
}

// The modes found at start, or with |echo| false those without echo: a
// started command gets the terminal's normal state, but keys typed
// meanwhile must not litter the screen.
void LeaveRawMode(bool echo = true) {
  if (!state.raw_mode) return;
  shared.owns_terminal = 0;
  state.raw_mode = false;
  state.shown.bare_line_feed = false;
  termios modes = shared.saved;
  if (!echo) modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  shared.modes_changed = echo ? 0 : 1;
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

// Gives our cursor, colours and modes back to the terminal.
void GiveOutputBack() {
  if (!state.output_taken) return;
  WriteAll(shared.leave);
  state.output_taken = false;
  state.cursor_hidden = false;
  state.shown.attribute = -1;
}

// What every way out writes, and what taking the terminal writes (keys in
// keypad-transmit mode, so they send the strings the description names).
void PrepareModeStrings() {
  shared.leave = std::string(kNormalScreen) + std::string(kNormalModes) +
                 std::string(kWholeScreenKeepingCursor) +
                 state.description.keypad_off +
                 std::string(kNormalColoursAndCursor);
  shared.take = std::string(kNormalModes) + state.description.keypad_on +
                std::string(kHideCursor);
}

void ReadTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    state.columns = size.ws_col;
    state.rows = size.ws_row;
  } else {
    state.columns = state.rows = 0;
  }
}

// A terminal that does not tell its size counts as large enough.
bool TerminalTooSmall() {
  return state.columns > 0 && state.rows > 0 &&
         (state.columns < kScreenColumns || state.rows < kScreenRows);
}

// While the terminal is too small the model goes on as always, unseen: the
// size notice stands in for it, bells still sound, and the model's changes
// wait for the whole paint once the terminal is large enough.
void RenderNotice(ConsoleModel& console, std::string& out) {
  out.append(static_cast<std::size_t>(console.bells), '\a');
  console.bells = 0;
  if (state.notice_shown) return;
  RenderSizeNotice(state.columns, state.rows, state.shown, out);
  state.notice_shown = true;
}

void RenderToTerminal(bool place_cursor, bool last = false) {
  ConsoleModel& console = Console();
  if (shared.resized) {
    shared.resized = 0;
    ReadTerminalSize();
    state.shown.known = false;  // the next render paints every cell
    state.notice_shown = false;
  }
  if (shared.continued) {
    shared.continued = 0;
    // The terminal was someone else's meanwhile.
    ForgetShown(state.shown);
    state.notice_shown = false;
    state.clipped = false;
  }
  std::string out;
  if (!TerminalTooSmall()) {
    state.notice_shown = false;
    state.clipped = false;
    RenderDifference(console, state.shown, place_cursor, out);
  } else if (last || state.clipped) {
    // The last words of the program stay readable as far as they fit.
    out.append(static_cast<std::size_t>(console.bells), '\a');
    RenderClipped(console, state.columns, state.rows, place_cursor,
                  state.shown, out);
    console.touched.reset();
    console.cleared = false;
    console.scrolls = 0;
    console.bells = 0;
    state.notice_shown = false;
    state.clipped = true;
  } else {
    RenderNotice(console, out);
  }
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

void Render(bool place_cursor, bool last = false) {
  if (state.output_is_console) {
    RenderToTerminal(place_cursor, last);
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
  state.description = ReadTerminalDescription();
  state.shown.erase_fills_background =
      state.description.erase_fills_background;
  LearnTerminalKeys(state.decoder, state.description.keys);
  PrepareModeStrings();
  if (state.output_is_console) ReadTerminalSize();
  OpenWakePipe();
  InstallSignalHandlers();
  EnterRawMode();
  // The terminal keeps what it shows; the program's writes always reach it.
  MarkShownStale(state.shown);
  if (state.input_is_console && state.output_is_console) {
    state.output_taken = true;  // a reset on the way out is harmless
    WriteAll(shared.take);
    state.cursor_hidden = true;
    TakeTerminalCursor(TakeStartPosition);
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
  Render(true, /*last=*/true);
  RestoreConsole();
  std::exit(exit_status);
}

void HandConsoleToCommand() {
  Render(true);
  GiveOutputBack();
  LeaveRawMode(/*echo=*/false);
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
  const bool both = state.input_is_console && state.output_is_console;
  if (state.output_is_console) {
    // The command's content stays; the modes it left go. The normal screen
    // first: the cursor that counts is the one there.
    WriteAll(std::string(kNormalScreen) +
             (both ? shared.take : std::string(kHideCursor)));
    state.cursor_hidden = true;
    state.output_taken = true;
  }
  // The command may have drawn anywhere.
  MarkShownStale(state.shown);
  state.notice_shown = false;
  state.clipped = false;
  if (both) {
    // Without an answer the write position stays where the command began.
    TakeTerminalCursor(TakePositionAfterCommand);
  }
  if (state.output_is_console) {
    // Asked before: these home the cursor.
    WriteAll(kWholeScreen);
    state.shown.cursor_row = 0;
    state.shown.cursor_column = 0;
  }
  if (state.input_is_console) FinishKeysTypedMeanwhile();
}

void WaitForPromptKey() {
  Render(false, /*last=*/true);
  // Keys typed before the prompt do not answer it.
  if (state.input_is_console) {
    while (ReadTerminalInput()) state.keys.clear();
  }
  state.keys.clear();
  state.decoder.pending.clear();
  WaitForKey();
}
