/*
 * Builds a throwaway tmux server per test and drives it from outside. Start() writes two shell
 * scripts into the control directory: the command, and a wrapper that sets the environment, runs
 * the command and leaves its results there as files. The screen, cursor, size, key and bell calls
 * go through Tmux(), which runs the tmux client as a child process by way of RunProgram(); the
 * exit status and the stty reports come from the control files. Nothing announces a change, so
 * waits poll through WaitUntil(), which stops early once the status file exists. The free
 * functions at the end cut rows into cells and turn the waits into test checks.
 */
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <thread>

#include "gtest/gtest.h"
#include "tests/golden_screen.h"

// POSIX leaves it to the program to declare this variable; Tmux() copies the test's own
// environment from it.
extern char** environ;

namespace {

// The same name can serve every session, because each one has a server of its own.
constexpr char kSessionName[] = "main";
// The PATH the program and its commands get.
constexpr char kProgramPath[] = "/usr/local/bin:/usr/bin:/bin";
// With the default limit of 10000 ms a wait makes at most about 500 rounds, fewer in practice, as
// a check often starts a tmux client itself.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Tells apart the sessions of one test process; the pid in the server name tells apart the
// processes.
std::atomic<int> g_session_counter{0};

// |text| as one sh word.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the word is closed, a quoted apostrophe
    // added and the word opened again: it's becomes 'it'\''s'.
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  quoted += "'";
  return quoted;
}

// A file that exists but is empty gives an empty string, not nullopt; ExitStatus() and
// ProgramPid() handle the two cases separately.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  // Closing flushes the buffer, so the check after it also catches an error that shows only when
  // the bytes reach the disk.
  file.close();
  if (!file) ADD_FAILURE() << "cannot write " << path;
}

// Runs |arguments| with standard input from /dev/null, standard output into
// |out| and standard error into the file |error_path|; returns the exit
// status, -1 when it could not run.
int RunProgram(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment,
               const std::string& error_path, std::string& out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The actions run in the child in the order they were added: the write end has to become
  // standard output before both original pipe descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, error_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);

  // The pointers borrow the strings of the caller's vectors, which outlive the spawn. Both arrays
  // must end with a null pointer.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) {
    envp.push_back(const_cast<char*>(entry.c_str()));
  }
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its own write end, or the read loop below would never see the end of
  // the output.
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return -1;
  }
  // The output is drained before waitpid(): a child that fills the pipe blocks until someone reads
  // it, and waiting for its exit first would hang both. A read interrupted by a signal is tried
  // again.
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
    if (got > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child killed by a signal gives -1, the same as one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Applies the SGR parameters |parameters| to the foreground state.
void ApplySgr(const std::string& parameters, int& foreground, bool& bold) {
  // In the foreground state -1 is the terminal's default, 0 to 15 an ANSI colour and -2 a colour
  // outside these sixteen. The caller keeps the state between calls, as a sequence changes only
  // what it names.
  std::vector<int> values;
  std::stringstream stream(parameters);
  std::string piece;
  while (std::getline(stream, piece, ';')) {
    values.push_back(piece.empty() ? 0 : std::atoi(piece.c_str()));
  }
  // ESC[m has no parameters and means the same as ESC[0m, a full reset.
  if (values.empty()) values.push_back(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int value = values[i];
    if (value == 0) {
      foreground = -1;
      bold = false;
    } else if (value == 1) {
      bold = true;
    } else if (value == 22) {
      bold = false;
    } else if (value >= 30 && value <= 37) {
      foreground = value - 30;
    } else if (value == 39) {
      foreground = -1;
    } else if (value >= 90 && value <= 97) {
      // The bright colours follow the eight normal ones: 91 gives 9, bright red.
      foreground = value - 90 + 8;
    } else if (value == 38 || value == 48) {
      // Extended colours: 5;n or 2;r;g;b. Only 256-colour foregrounds name
      // one of the sixteen.
      if (i + 1 < values.size() && values[i + 1] == 5 &&
          i + 2 < values.size()) {
        // 38;5;9 sets colour 9. The arguments are skipped for a background too, so that the 1 in
        // 48;5;1 is not taken for bold.
        if (value == 38) foreground = values[i + 2] < 16 ? values[i + 2] : -2;
        i += 2;
      } else if (i + 1 < values.size() && values[i + 1] == 2) {
        if (value == 38) foreground = -2;
        // In 38;2;r;g;b this moves from the 38 to the b, and the loop's own step goes past it.
        i += 4;
      }
    }
  }
}

// The PC colour number, as the golden screens write it, of an ANSI colour:
// the two orders swap blue and red.
char ColourDigit(int foreground, bool bold) {
  if (foreground == -2) return '?';
  // The default colour counts as light grey, 7, and bold lifts a normal colour to its bright
  // partner, so bold default text gives 15, the digit f.
  int ansi = foreground < 0 ? 7 : foreground;
  if (bold && ansi < 8) ansi += 8;
  // Bits 1 and 3 (green and brightness) stay, bits 0 and 2 change places. ANSI red 1 becomes 4 and
  // ANSI blue 4 becomes 1; bold red, 9 by now, keeps the 8 and gains the 4, which is 12, the digit
  // c.
  const int pc = (ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi >> 2) & 1);
  return "0123456789abcdef"[pc];
}

}  // namespace

TmuxSession::TmuxSession() {
  // mkdtemp() replaces the X characters in place, so the path has to be a string of our own that
  // can be written to.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "folienreihe-e2e.XXXXXX")
          .string();
  if (mkdtemp(pattern.data()) == nullptr) {
    // root_ stays empty here. Start() then refuses to run and the destructor removes nothing.
    ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    return;
  }
  root_ = pattern;
  work_ = root_ / "work";
  temp_ = root_ / "temp";
  control_ = root_ / "control";
  for (const auto& directory : {work_, temp_, control_}) {
    std::filesystem::create_directory(directory);
  }
  server_name_ = "folienreihe-" + std::to_string(getpid()) + "-" +
                 std::to_string(++g_session_counter);
  environment_ = {
      {"PATH", kProgramPath},     {"HOME", root_.string()},
      {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"},
      {"TEMP", temp_.string()},
  };
}

TmuxSession::~TmuxSession() {
  // The server goes first, as its socket and the files the pane writes lie under root_. A failure
  // is not reported, because the server may have ended by itself.
  if (started_) Tmux({"kill-server"}, /*report_failure=*/false);
  if (!root_.empty()) {
    // With an error code remove_all() reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
}

void TmuxSession::WriteFile(const std::string& relative,
                            const std::string& bytes) const {
  const std::filesystem::path path = work_ / relative;
  std::filesystem::create_directories(path.parent_path());
  WriteWhole(path, bytes);
}

void TmuxSession::WriteListFile(const std::string& bytes) const {
  WriteFile("inhalt.txt", bytes);
}

void TmuxSession::WriteListFile(const std::vector<std::string>& entries) const {
  std::string list;
  for (const std::string& entry : entries) list += entry + "\r\n";
  WriteListFile(list);
}

std::optional<std::string> TmuxSession::ReadFile(
    const std::filesystem::path& path) const {
  return ReadWhole(path.is_absolute() ? path : work_ / path);
}

pid_t TmuxSession::ProgramPid() const {
  // The shell creates the file before it writes the number and line end.
  const auto written = [&] {
    // The line end is the last thing echo writes, so a number followed by it is complete and
    // cannot be the first digits of a longer one.
    const std::optional<std::string> pid = ReadFile("pid");
    return pid.has_value() && pid->ends_with('\n');
  };
  if (!WaitUntil(written)) return 0;
  return static_cast<pid_t>(std::stol(ReadFile("pid").value_or("0")));
}

bool TmuxSession::WaitForKeyWait() const {
  // Up to two waits run one after the other, each with its own full limit: first for the pid file,
  // then for the process to sleep.
  const pid_t pid = ProgramPid();
  return pid != 0 && WaitUntil([&] { return WaitsForInput(pid); });
}

void TmuxSession::SetEnvironment(const std::string& name,
                                 const std::string& value) {
  environment_[name] = value;
}

void TmuxSession::UnsetEnvironment(const std::string& name) {
  environment_.erase(name);
}

void TmuxSession::SetSize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
}

std::string TmuxSession::Control(const std::string& name) const {
  return (control_ / name).string();
}

bool TmuxSession::Start(const std::string& command) {
  // A session starts once at most, and only if the constructor got its directory.
  if (started_ || root_.empty()) {
    ADD_FAILURE() << "session cannot start";
    return false;
  }
  if (!ExpectProgramInstalled("tmux", "tmux")) return false;
  WriteWhole(control_ / "command.sh", command + "\n");

  // env -i in the pane command keeps tmux's own variables (TMUX, its TERM)
  // away from the program; the wrapper sets exactly the chosen ones.
  std::string wrapper;
  // Only the values are quoted; a name goes into the script as it is and must be a valid shell
  // variable name.
  for (const auto& [name, value] : environment_) {
    wrapper += "export " + name + "=" + ShellQuoted(value) + "\n";
  }
  wrapper += "export FOLIENREIHE=" + ShellQuoted(FOLIENREIHE_BINARY) + "\n";
  wrapper += "cd " + ShellQuoted(work_.string()) + " || exit 1\n";
  if (environment_.count("PWD") == 0) wrapper += "export PWD\n";
  // Should the test process die before its destructor runs, the directory
  // goes and the pane's process group is hung up, which ends the program and
  // then the server.
  wrapper += "(trap '' INT QUIT TSTP; while kill -0 " +
             std::to_string(getpid()) +
             " 2>/dev/null; do sleep 1; done; rm -rf " +
             ShellQuoted(root_.string()) + "; kill -HUP 0) &\n";
  // stty asks about the terminal on its standard input, which is still the pane when its output
  // goes to a file.
  wrapper += "stty -a >" + ShellQuoted(Control("stty_before")) + " 2>&1\n";
  // The command gets a shell of its own, so an exit or exec in it, as in kPidThenProgram, ends
  // only that shell and the wrapper goes on to record the status.
  wrapper += "/bin/sh " + ShellQuoted(Control("command.sh")) + "\n";
  // Saved at once, since the stty after it would replace $? with its own status.
  wrapper += "status=$?\n";
  wrapper += "stty -a >" + ShellQuoted(Control("stty_after")) + " 2>&1\n";
  // Written whole and then renamed, so a poll never reads half a status.
  wrapper += "echo \"$status\" >" + ShellQuoted(Control("status.new")) + "\n";
  wrapper += "mv " + ShellQuoted(Control("status.new")) + " " +
             ShellQuoted(Control("status")) + "\n";
  // Keeps the pane, and with it the last screen, until the server is killed.
  wrapper += "exec sleep 600\n";
  WriteWhole(control_ / "wrapper.sh", wrapper);

  const std::string pane_command =
      "exec /usr/bin/env -i /bin/sh " + ShellQuoted(Control("wrapper.sh"));
  // Counted by the server itself, not by a job of its own: a bell rung
  // before what a test sees on the screen is in the count when the test
  // asks for it.
  const std::string bell_hook = "set -gF @bells \"#{e|+:#{@bells},1}\"";
  // Set before tmux runs, so that the destructor also kills a server whose start failed halfway.
  started_ = true;
  // The options come before the session, so the pane has its size from its
  // first moment: a status line would take a row.
  const std::string columns = std::to_string(columns_);
  const std::string rows = std::to_string(rows_);
  const std::string size = columns + "x" + rows;
  // clang-format off
  const auto result = Tmux({"start-server", ";",
                            "set", "-g", "status", "off", ";",
                            "set", "-g", "default-size", size, ";",
                            "set", "-g", "default-shell", "/bin/sh", ";",
                            "set", "-g", "@bells", "0", ";",
                            "set-hook", "-g", "alert-bell", bell_hook, ";",
                            "new-session", "-d", "-s", kSessionName,
                            "-x", columns, "-y", rows,
                            "-c", work_.string(), pane_command, ";",
                            "set", "-g", "window-size", "manual"});
  // clang-format on
  if (!result) return false;
  // Checks that the pane really has the wanted size, for instance 80x25, as a wrong one would
  // otherwise show up only as puzzling screen differences.
  const auto pane = Tmux(
      {"display", "-p", "-t", kSessionName, "#{pane_width}x#{pane_height}"});
  if (!pane || *pane != size + "\n") {
    ADD_FAILURE() << "pane is " << (pane ? *pane : "unknown") << ", not "
                  << size;
    return false;
  }
  return true;
}

std::optional<std::string> TmuxSession::Tmux(
    const std::vector<std::string>& arguments, bool report_failure) const {
  // The name after -L selects this session's server, and /dev/null as the configuration keeps a
  // user's tmux settings out. A lone ";" among the arguments separates tmux commands, so one call
  // can run several in order.
  std::vector<std::string> command = {"tmux", "-L", server_name_, "-f",
                                      "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment;
  // A test run may itself be started inside tmux. These two variables would point at that server
  // or its socket directory, so they are dropped and the second is set anew.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.starts_with("TMUX=") || text.starts_with("TMUX_TMPDIR=")) {
      continue;
    }
    environment.emplace_back(text);
  }
  // The socket lives in the session's own directory and goes with it.
  environment.push_back("TMUX_TMPDIR=" + root_.string());
  std::string out;
  const int status =
      RunProgram(command, environment, Control("tmux_error"), out);
  if (status == 0) return out;
  // Updated only on failure, so LastError() keeps the last error even after later calls succeed.
  // The file itself is overwritten by each run.
  last_error_ = ReadWhole(Control("tmux_error")).value_or("");
  if (report_failure) {
    std::string shown;
    for (const std::string& argument : arguments) shown += " " + argument;
    ADD_FAILURE() << "tmux" << shown << " failed (" << status
                  << "): " << last_error_;
  }
  return std::nullopt;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) const {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::SendText(const std::string& text) const {
  // With -l the text is not looked up as key names: "Enter" types five letters.
  Tmux({"send-keys", "-t", kSessionName, "-l", text});
}

void TmuxSession::SendBytes(const std::string& bytes) const {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName, "-H"};
  // The byte has to be unsigned: where char is signed, 0xE4 would be widened to ffffffe4 and cut
  // to ff in the buffer, which has room for two digits and the terminating null.
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    arguments.emplace_back(hex);
  }
  Tmux(arguments);
}

bool TmuxSession::PasteBytes(const std::string& bytes) const {
  WriteWhole(control_ / "paste", bytes);
  // -r: line feeds stay line feeds.
  return Tmux({"load-buffer", "-b", "paste", Control("paste"), ";",
               "paste-buffer", "-d", "-r", "-b", "paste", "-t", kSessionName})
      .has_value();
}

std::string TmuxSession::Screen() const {
  std::string screen;
  for (const std::string& row : Rows()) screen += row + "\n";
  return screen;
}

std::vector<std::string> TmuxSession::Rows() const {
  const std::string capture =
      Tmux({"capture-pane", "-p", "-t", kSessionName}).value_or("");
  std::vector<std::string> rows = SplitRows(capture);
  // Brings the list to 25 rows or the pane's height, whichever is more. A pane 10 rows high still
  // gives 25, the last 15 empty, so callers can index the usual rows without asking for the size.
  rows.resize(static_cast<std::size_t>(std::max(kRows, PaneSize().rows)));
  return rows;
}

TmuxSession::Size TmuxSession::PaneSize() const {
  Size size;
  const std::string answer = PaneFormat("#{pane_width} #{pane_height}");
  // A partial match may have filled in one number already, so both are put back to 0.
  if (std::sscanf(answer.c_str(), "%d %d", &size.columns, &size.rows) != 2) {
    size = Size{};
  }
  return size;
}

std::string TmuxSession::ScreenWithColours(bool keep_blanks) const {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-e", "-t",
                                        kSessionName};
  if (keep_blanks) arguments.push_back("-N");
  return Tmux(arguments).value_or("");
}

namespace {

// Walks a capture with escape sequences, one cell per code point: |apply|
// gets the parameters of each SGR sequence, |cell| the mark of each cell.
// Rows are filled up to |size| (at least kColumns by kRows) with |fill|.
std::vector<std::string> MarkCells(
    const std::string& capture, TmuxSession::Size size,
    const std::function<void(const std::string&)>& apply,
    const std::function<char()>& cell, char fill) {
  // The row being filled is always the last one. A capture of 25 lines, each with its line feed,
  // leaves a 26th empty row, which the resize at the end drops for a pane of 25 rows.
  std::vector<std::string> rows(1);
  std::size_t i = 0;
  while (i < capture.size()) {
    const char c = capture[i];
    if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else if (c == '\x0e' || c == '\x0f') {
      ++i;  // tmux's marks of the line-drawing set, no cells
    } else if (c == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
      // A sequence runs up to its first byte from 0x40 to 0x7E. For ESC[31m that is the m, and
      // apply gets "31"; sequences with another final byte are skipped. One cut off by the end of
      // the capture moves i past the end and so ends the loop.
      std::size_t end = i + 2;
      while (end < capture.size() &&
             !(capture[end] >= 0x40 && capture[end] <= 0x7E)) {
        ++end;
      }
      if (end < capture.size() && capture[end] == 'm') {
        apply(capture.substr(i + 2, end - i - 2));
      }
      i = end + 1;
    } else {
      // The mark is taken at this moment, so it reflects every sequence before the character. The
      // UTF-8 continuation bytes after it are skipped: ä is two bytes but one cell.
      rows.back().push_back(cell());
      ++i;
      while (i < capture.size() &&
             (static_cast<unsigned char>(capture[i]) & 0xC0) == 0x80) {
        ++i;
      }
    }
  }
  rows.resize(
      static_cast<std::size_t>(std::max(TmuxSession::kRows, size.rows)));
  for (std::string& row : rows) {
    row.resize(
        static_cast<std::size_t>(std::max(TmuxSession::kColumns, size.columns)),
        fill);
  }
  return rows;
}

// The background that the SGR parameters |sgr| leave, from |background|:
// '-' for the terminal's own, a colour digit, '?' for another colour.
char ApplyBackground(const std::string& sgr, char background) {
  std::stringstream stream(sgr);
  std::string piece;
  std::vector<int> values;
  while (std::getline(stream, piece, ';')) {
    values.push_back(piece.empty() ? 0 : std::atoi(piece.c_str()));
  }
  // As in ApplySgr(), an empty parameter list is a reset.
  if (values.empty()) values.push_back(0);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const int value = values[k];
    if (value == 0 || value == 49) {
      background = '-';
    } else if (value >= 40 && value <= 47) {
      // The PC digit is wanted here as well: 41, ANSI red, gives '4'.
      background = ColourDigit(value - 40, false);
    } else if ((value == 38 || value == 48) && k + 1 < values.size()) {
      const bool indexed = values[k + 1] == 5;
      if (value == 48) {
        background = indexed && k + 2 < values.size() && values[k + 2] < 8
                         ? ColourDigit(values[k + 2], false)
                         : '?';
      }
      // A foreground's arguments are skipped too, or the 41 in 38;5;41 would be read as a red
      // background.
      k += indexed ? 2 : 4;
    }
  }
  return background;
}

}  // namespace

std::vector<std::string> TmuxSession::Colours() const {
  // tmux carries the attributes over from one line to the next.
  int foreground = -1;
  bool bold = false;
  // Blanks that tmux leaves off the end of a row are filled in as '7', whatever colour was in
  // force there. DiffColours() can be told to ignore blank cells.
  return MarkCells(
      ScreenWithColours(), PaneSize(),
      [&](const std::string& sgr) { ApplySgr(sgr, foreground, bold); },
      [&] { return ColourDigit(foreground, bold); }, '7');
}

std::vector<std::string> TmuxSession::Backgrounds() const {
  // -N keeps the blanks at the ends of the rows, with their colours.
  const std::string capture =
      Tmux({"capture-pane", "-p", "-e", "-N", "-t", kSessionName}).value_or("");
  char background = '-';
  return MarkCells(
      capture, PaneSize(),
      [&](const std::string& sgr) {
        background = ApplyBackground(sgr, background);
      },
      [&] { return background; }, '-');
}

std::string TmuxSession::PaneFormat(const std::string& format) const {
  std::string answer =
      Tmux({"display", "-p", "-t", kSessionName, format}).value_or("");
  // Takes off the one line feed tmux prints after the answer. A failed call gives an empty string.
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

TerminalCursor TmuxSession::Cursor() const {
  const std::string answer = Tmux({"display", "-p", "-t", kSessionName,
                                   "#{cursor_x} #{cursor_y} #{cursor_flag}"})
                                 .value_or("");
  TerminalCursor cursor;
  int x = -1, y = -1, flag = 0;
  if (std::sscanf(answer.c_str(), "%d %d %d", &x, &y, &flag) == 3) {
    // tmux counts from 0 and names the column first: "0 1 1" is row 2, column 1, visible. If the
    // answer cannot be read, row and column stay 0, which no real cursor has.
    cursor = {y + 1, x + 1, flag != 0};
  }
  return cursor;
}

int TmuxSession::BellCount() const {
  return std::atoi(PaneFormat("#{@bells}").c_str());
}

std::optional<int> TmuxSession::ExitStatus() const {
  const auto status = ReadWhole(control_ / "status");
  // A missing or empty status file means the command has not been recorded as ended.
  if (!status || status->empty()) return std::nullopt;
  return std::atoi(status->c_str());
}

std::string TmuxSession::SttyBefore() const {
  return ReadWhole(control_ / "stty_before").value_or("");
}

std::string TmuxSession::SttyAfter() const {
  return ReadWhole(control_ / "stty_after").value_or("");
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds limit) const {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The check runs at least once, even with a limit of 0. When the command has ended it runs
    // once more, because the last output may have arrived between the first check and the status
    // file.
    if (done()) return true;
    // Once the command has ended nothing on the pane changes any more.
    if (ExitStatus().has_value()) return done();
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForText(const std::string& text) const {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxSession::WaitForTextGone(const std::string& text) const {
  return WaitUntil([&] { return Screen().find(text) == std::string::npos; });
}

bool TmuxSession::WaitForChange(const std::string& screen) const {
  return WaitUntil([&] { return Screen() != screen; });
}

bool TmuxSession::WaitForBell(int count) const {
  // The caller has to read BellCount() before it does what should ring, and pass that number.
  return WaitUntil([&] { return BellCount() > count; });
}

bool TmuxSession::WaitForExit() const {
  return WaitUntil([&] { return ExitStatus().has_value(); });
}

bool TmuxSession::Resize(int columns, int rows) const {
  return Tmux({"resize-window", "-t", kSessionName, "-x",
               std::to_string(columns), "-y", std::to_string(rows)})
      .has_value();
}

bool TmuxSession::WriteToTerminal(const std::string& bytes) const {
  const std::optional<std::string> tty =
      Tmux({"display", "-p", "-t", kSessionName, "#{pane_tty}"});
  if (!tty || tty->empty()) return false;
  // Bytes written to the pane's terminal device reach tmux just like the program's own output, so
  // tmux draws them without the program knowing.
  std::ofstream terminal(tty->substr(0, tty->find('\n')), std::ios::binary);
  terminal << bytes;
  // The flush comes before the result is formed, so a failed open or write gives false.
  return static_cast<bool>(terminal.flush());
}

int TmuxSession::PendingInput() const {
  const std::optional<std::string> tty =
      Tmux({"display", "-p", "-t", kSessionName, "#{pane_tty}"});
  if (!tty || tty->empty()) return -1;
  // O_NOCTTY keeps the pane's terminal from becoming the controlling terminal of the test process.
  // Nothing is read from it; FIONREAD only asks for the count, so the program still gets its
  // input.
  const int fd = open(tty->substr(0, tty->find('\n')).c_str(),
                      O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  int count = -1;
  if (ioctl(fd, FIONREAD, &count) != 0) count = -1;
  close(fd);
  return count;
}

bool WaitsForInput(pid_t pid) {
  // Where the process sleeps, as the kernel names it: do_sys_poll or
  // do_select, poll_schedule_timeout on other kernels.
  const std::string where =
      ReadWhole("/proc/" + std::to_string(pid) + "/wchan").value_or("");
  // If the process is gone the name is empty, and the answer is false.
  return where.find("poll") != std::string::npos ||
         where.find("select") != std::string::npos;
}

std::string CellsOf(const std::string& row, int first, int last) {
  std::u32string cells = DecodeUtf8(row);
  // Padding makes short rows safe to cut: cells 3 to 5 of "abc" are "c" and two blanks. The count
  // starts at 1, so first must be at least 1; 0 would make substr() throw.
  cells.resize(std::max<std::size_t>(cells.size(), last), U' ');
  return EncodeUtf8(
      std::u32string_view(cells).substr(first - 1, last - first + 1));
}

std::vector<std::string> ScreenAt(const std::vector<std::string>& rows, int top,
                                  int left) {
  std::vector<std::string> screen;
  for (int row = 1; row <= TmuxSession::kRows; ++row) {
    // With top 5 and left 10 the first row taken is rows[5], the sixth, and its cells 11 to 90.
    // Rows past the end come out as 80 blanks.
    const std::size_t at = static_cast<std::size_t>(top + row - 1);
    screen.push_back(CellsOf(at < rows.size() ? rows[at] : std::string(),
                             left + 1, left + TmuxSession::kColumns));
  }
  return screen;
}

void ExpectOneLineAndCursorBelow(const TmuxSession& session,
                                 const std::string& line) {
  std::vector<std::string> expected(TmuxSession::kRows);
  expected[0] = line;
  // Compared once, without waiting, so the caller must first wait until the program has finished
  // writing.
  EXPECT_EQ(session.Rows(), expected);
  const TerminalCursor cursor = session.Cursor();
  EXPECT_EQ(cursor.row, 2);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_TRUE(cursor.visible);
}

std::string StatusText(const std::vector<std::string>& rows) {
  // Index 10 is row 11. at() throws if there are fewer rows, which Rows() rules out by giving at
  // least 25.
  const std::string field = CellsOf(rows.at(10), 3, 78);
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

void ExpectStatusSoon(const TmuxSession& session, const std::string& text) {
  // The result is not needed: the comparison below reads the screen again and, if the wait ran
  // out, shows both texts.
  StatusSoon(session, text);
  EXPECT_EQ(StatusText(session.Rows()), text) << session.Screen();
}

void ExpectScreenKept(const TmuxSession& session, const std::string& screen) {
  const std::string status = StatusText(SplitRows(screen));
  session.SendKeys({"F5"});
  // The first F5 must be seen to act before the second is sent. Otherwise the last wait could be
  // met by the old screen, before the program had handled any of the keys.
  const bool answered =
      session.WaitUntil([&] { return StatusText(session.Rows()) != status; });
  EXPECT_TRUE(answered) << "F5 changed nothing:\n" << session.Screen();
  session.SendKeys({"F5"});
  EXPECT_TRUE(session.WaitUntil([&] { return session.Screen() == screen; }))
      << "want:\n"
      << screen << "have:\n"
      << session.Screen();
}

bool ProgramInstalled(const std::string& program) {
  // Searches the PATH given to the program, which may differ from the one the test process has.
  std::stringstream path(kProgramPath);
  std::string directory;
  while (std::getline(path, directory, ':')) {
    const std::string candidate = directory + "/" + program;
    // access() also grants X_OK for a directory that may be searched, hence the second test for a
    // regular file.
    if (access(candidate.c_str(), X_OK) == 0 &&
        std::filesystem::is_regular_file(candidate)) {
      return true;
    }
  }
  return false;
}

bool ExpectProgramInstalled(const std::string& program,
                            const std::string& package) {
  if (ProgramInstalled(program)) return true;
  ADD_FAILURE() << "this test needs the program " << program
                << ", which is not installed: install the Debian package "
                << package << " (as root: apt-get install " << package
                << "; scripts/ensure-packages test does it)";
  return false;
}

std::string SourceFile(const std::string& relative) {
  return ReadWhole(std::filesystem::path(FOLIENREIHE_SOURCE_DIR) / relative)
      .value_or("");
}

void ExpectGoldenSoon(const TmuxSession& session, const std::string& name) {
  const GoldenScreen golden = LoadScreen(name);
  // Waits for the glyphs only. The checks after it read the pane afresh, so a wait that ran out
  // ends in a message with the differences, and the colours are compared once, without a wait of
  // their own.
  Shows(session, golden);
  const std::string glyphs = DiffGlyphs(golden, session.Rows());
  EXPECT_TRUE(glyphs.empty()) << name << " glyphs:\n" << glyphs;
  const std::string colours =
      DiffColours(golden, session.Colours(), BlankCells::kIgnored);
  EXPECT_TRUE(colours.empty()) << name << " colours:\n" << colours;
}

GoldenScreen LoadScreen(const std::string& name) {
  GoldenScreen golden;
  std::string error;
  EXPECT_TRUE(LoadGoldenScreen(
      std::string(FOLIENREIHE_SOURCE_DIR) + "/tests/e2e/screens/" + name,
      golden, error))
      << error;
  return golden;
}
