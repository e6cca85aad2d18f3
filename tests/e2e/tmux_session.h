// A real terminal for the end-to-end tests: the program runs in the one pane
// of an 80x25 tmux session (or another size chosen before the start) on a tmux
// server of its own, in a temporary directory of its own, so sessions never
// meet a user's tmux or each other and can run in parallel. Tests send keys,
// read the screen, the cursor and the bells, and wait by polling until what
// they expect shows up.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/golden_screen.h"

// The cursor as tmux sees it; row and column count from 1.
struct TerminalCursor {
  int row = 0;
  int column = 0;
  bool visible = false;
};

// One program run in a private tmux server. Construction makes the
// directories; Start() starts the server and the program; destruction kills
// the server with everything in the pane and removes the directories.
class TmuxSession {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  // How long waiting for the program may take before a test gives up. Far
  // above what a loaded machine needs; a passing test never waits this long.
  static constexpr std::chrono::milliseconds kPatience{10000};

  // Makes a fresh temporary directory holding the program's working
  // directory (empty) and a directory for TEMP. Sets the environment the
  // program gets: PATH, HOME, TERM=xterm-256color, LANG=C.UTF-8 (tmux
  // reads its panes as UTF-8), TEMP and PWD.
  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The directory the program starts in, where inhalt.txt belongs.
  const std::filesystem::path& WorkDirectory() const { return work_; }
  // The directory TEMP names unless a test sets TEMP itself.
  const std::filesystem::path& TempDirectory() const { return temp_; }

  // Writes |bytes| to |relative| under WorkDirectory(), making the
  // directories on the way.
  void WriteFile(const std::string& relative, const std::string& bytes) const;
  // Writes the list file inhalt.txt.
  void WriteListFile(const std::string& bytes) const;
  // Writes inhalt.txt with |entries|, each ended by CR LF.
  void WriteListFile(const std::vector<std::string>& entries) const;
  // The bytes of |path| (relative paths under WorkDirectory()); nullopt when
  // it cannot be read.
  std::optional<std::string> ReadFile(const std::filesystem::path& path) const;

  // Sets, or with Unset removes, a variable of the program's environment.
  // Only before Start().
  void SetEnvironment(const std::string& name, const std::string& value);
  void UnsetEnvironment(const std::string& name);

  // The pane's size from its first moment, instead of kColumns by kRows.
  // Only before Start(); Rows() and the other screen readers still give
  // kRows rows, the missing ones empty.
  void SetSize(int columns, int rows);

  // Starts the server, the session and in its pane |command|, a sh command
  // line run in WorkDirectory() in which "$FOLIENREIHE" names the program.
  // Around the command the pane records `stty -a` before and after and the
  // command's exit status; then the pane stays open, so its last screen can
  // still be read. Fails the test (and returns false) when tmux cannot start.
  bool Start(const std::string& command = "\"$FOLIENREIHE\"");
  // A command for Start() whose shell writes its pid to the file pid in
  // WorkDirectory() and then becomes the program, which keeps that pid.
  static constexpr char kPidThenProgram[] =
      "echo $$ > pid; exec \"$FOLIENREIHE\"";
  // The program's pid as the pane's shell wrote it to the file pid (see
  // kPidThenProgram), once it is there; 0 when it does not come.
  pid_t ProgramPid() const;
  // Waits until the program, started with kPidThenProgram, sleeps in its
  // wait for a key (poll() with nothing to read). From then on nothing
  // happens before a key comes, and a key sent is the one it waits for:
  // the failure prompt throws away what is typed before its wait.
  bool WaitForKeyWait() const;

  // Sends tmux key names ("NPage", "PPage", "F5", "Escape", "Enter", "a").
  void SendKeys(const std::vector<std::string>& keys) const;
  // Sends |text| as it stands, each character its own key.
  void SendText(const std::string& text) const;
  // Sends raw bytes, unparsed by tmux: what a terminal of another family
  // would send.
  void SendBytes(const std::string& bytes) const;
  // Pastes |bytes| into the pane at once, as a terminal delivers a paste:
  // as fast as the program reads them, with no key of tmux's own between.
  bool PasteBytes(const std::string& bytes) const;

  // Resizes the pane to |columns| by |rows|; the program gets SIGWINCH.
  bool Resize(int columns, int rows) const;
  // Writes |bytes| to the pane's terminal from outside the program, as
  // another process writing to the terminal would.
  bool WriteToTerminal(const std::string& bytes) const;

  // How many bytes typed into the pane wait in its terminal's input queue
  // unread (in canonical mode only whole lines count); -1 when unknown.
  int PendingInput() const;

  // The pane's size now; 0 by 0 when tmux does not say.
  struct Size {
    int columns = 0;
    int rows = 0;
  };
  Size PaneSize() const;

  // The visible screen: kRows lines (more in a taller pane), each ended by
  // '\n', UTF-8, blanks at the end of a line left out.
  std::string Screen() const;
  // The visible rows as Screen() gives them.
  std::vector<std::string> Rows() const;
  // The visible screen with the SGR sequences tmux keeps (capture-pane -e),
  // SO and SI around the cells of the line-drawing set; with |keep_blanks|
  // also the blanks at the ends of the rows.
  std::string ScreenWithColours(bool keep_blanks = false) const;
  // The foreground colour of every cell as a hex digit per cell, kRows rows
  // of kColumns characters, or the pane's size where it is larger ('7' for
  // the terminal's default colour), read from ScreenWithColours().
  std::vector<std::string> Colours() const;
  // The background colour of every cell as a PC colour digit ('0' black),
  // or '-' where the cell shows the terminal's own background; as many rows
  // and columns as Colours().
  std::vector<std::string> Backgrounds() const;
  // A tmux format of the pane, such as "#{insert_flag}", expanded.
  std::string PaneFormat(const std::string& format) const;
  // The cursor now.
  TerminalCursor Cursor() const;
  // How many bells the pane has rung. Bells close together may count once.
  int BellCount() const;

  // The exit status of the command; nullopt while it runs.
  std::optional<int> ExitStatus() const;
  // `stty -a` of the pane's terminal right before and right after the
  // command; empty until recorded.
  std::string SttyBefore() const;
  std::string SttyAfter() const;

  // Polls |done| until it holds, |limit| passes or the command has ended;
  // returns its last answer.
  bool WaitUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = kPatience) const;
  // Waits until the screen contains |text| (UTF-8).
  bool WaitForText(const std::string& text) const;
  // Waits until the screen no longer contains |text|.
  bool WaitForTextGone(const std::string& text) const;
  // Waits until the screen differs from |screen|.
  bool WaitForChange(const std::string& screen) const;
  // Waits until BellCount() exceeds |count|.
  bool WaitForBell(int count) const;
  // Waits until the command has ended and its status is recorded.
  bool WaitForExit() const;

  // The last tmux error output, for failure messages.
  const std::string& LastError() const { return last_error_; }

 private:
  // Runs tmux with |arguments| on this session's server; returns its
  // standard output, or nullopt when it failed.
  std::optional<std::string> Tmux(const std::vector<std::string>& arguments,
                                  bool report_failure = true) const;
  std::string Control(const std::string& name) const;

  std::filesystem::path root_;
  std::filesystem::path work_;
  std::filesystem::path temp_;
  std::filesystem::path control_;
  std::string server_name_;
  std::map<std::string, std::string> environment_;
  int columns_ = kColumns;
  int rows_ = kRows;
  bool started_ = false;
  mutable std::string last_error_;
};

// Whether the process |pid| sleeps until input comes (in poll or select).
bool WaitsForInput(pid_t pid);

// The cells |first| to |last| (counted from 1) of the UTF-8 screen row |row|,
// one code point per cell, padded with blanks.
std::string CellsOf(const std::string& row, int first, int last);

// The 80 by 25 cells of |rows| from below row |top| and right of column
// |left| on: where the launcher's screen stands in a larger pane.
std::vector<std::string> ScreenAt(const std::vector<std::string>& rows, int top,
                                  int left);

// Checks that the screen holds |line| in its first row and nothing else, with
// the cursor visible at the start of row 2: how the program leaves the
// terminal after its one closing or failure line.
void ExpectOneLineAndCursorBelow(const TmuxSession& session,
                                 const std::string& line);

// The text of the status line (row 11, columns 3 to 78) in |rows|, without
// the blanks that centre it.
std::string StatusText(const std::vector<std::string>& rows);

// Whether the status text of |session| comes to be |text| before the wait
// ends.
inline bool StatusSoon(const TmuxSession& session, const std::string& text) {
  return session.WaitUntil([&] { return StatusText(session.Rows()) == text; });
}
// The same as a check of the test, which shows the screen when it fails.
void ExpectStatusSoon(const TmuxSession& session, const std::string& text);

// Checks that the keys sent since the pane showed |screen| changed nothing
// there, without waiting a quiet time that a slow machine could need more
// of: F5 twice (the quit question and back, or back and the question
// again), then a wait until the pane shows |screen| once more. The program
// acts on its keys in order, so the second F5 is answered only after every
// key before it. Only where the selection or the quit question waits for a
// key: a key sent while a command runs is the command's or thrown away.
void ExpectScreenKept(const TmuxSession& session, const std::string& screen);

// Whether |program| is an executable on the PATH the program gets. A test
// whose commands start a program checks for it first, so that a missing one
// fails the test at once with its name instead of a wait that runs out.
bool ProgramInstalled(const std::string& program);
// Fails the test, naming |program| and its Debian package, unless it is
// installed; returns whether it is.
bool ExpectProgramInstalled(const std::string& program,
                            const std::string& package);

// The file |relative| of the source tree, read whole; empty when missing.
std::string SourceFile(const std::string& relative);

// The golden screen tests/e2e/screens/|name|; a file that cannot be read is
// a failure of the test.
GoldenScreen LoadScreen(const std::string& name);

// Whether the pane comes to show |golden|'s glyphs before the wait ends.
inline bool Shows(const TmuxSession& session, const GoldenScreen& golden) {
  return session.WaitUntil(
      [&] { return DiffGlyphs(golden, session.Rows()).empty(); });
}

// Checks that the pane comes to show the golden screen |name| whole, the
// colours of its cells that are not blank included (the terminal's default
// colour counts as 7, light grey, which is what Wine's console shows too).
void ExpectGoldenSoon(const TmuxSession& session, const std::string& name);
