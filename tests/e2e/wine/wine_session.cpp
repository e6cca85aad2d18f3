#include "tests/e2e/wine/wine_session.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "gtest/gtest.h"

std::string WindowsPath(const std::filesystem::path& path) {
  std::string windows = "Z:" + std::filesystem::absolute(path).string();
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

namespace {

std::string ShellWord(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

void PrepareForWine(TmuxSession& session) {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr || *prefix == '\0') {
    ADD_FAILURE() << "WINEPREFIX names no prefix made for this test run";
    return;
  }
  session.SetEnvironment("WINEPREFIX", prefix);
  session.SetEnvironment("WINEDEBUG", "-all");
  session.SetEnvironment("LANG", "C.UTF-8");
}

bool StartUnderWine(TmuxSession& session,
                    const std::optional<std::string>& temp,
                    const std::string& subdirectory,
                    const std::string& redirections) {
  PrepareForWine(session);
  // Wine builds the environment of a program started from outside from the
  // prefix's registry and drops the TEMP it is given; the tests of a run
  // follow each other, so each sets it there before its start.
  std::string command = "wine reg ";
  command += temp ? "add 'HKCU\\Environment' /v TEMP /t REG_SZ /f /d " +
                        ShellWord(*temp)
                  : std::string("delete 'HKCU\\Environment' /v TEMP /f");
  command += " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (temp && status != 0) {
    ADD_FAILURE() << command << " failed";
    return false;
  }
  // The wineserver of that command ends a few seconds after it; a program
  // that starts just then may meet a server that is going away. Wait for it
  // to end, so the program starts one of its own; a server that a program
  // left running holds on to is not waited for long.
  static_cast<void>(
      std::system("timeout 20 wineserver -w </dev/null >/dev/null 2>&1"));
  // Wine leaves the terminal's signal keys on and turns SIGINT into Ctrl+C
  // for the console: in a process group of its own, as an interactive shell
  // would run it, Ctrl+C does not end the session's shells as well.
  const std::string change =
      subdirectory.empty() ? "" : "cd " + ShellWord(subdirectory) + " && ";
  return session.Start(change + "set -m; wine \"$FOLIENREIHE\" " +
                       redirections);
}

bool StartUnderWine(TmuxSession& session) {
  return StartUnderWine(session, WindowsPath(session.TempDirectory()));
}

void Press(const TmuxSession& session, const std::string& key) {
  session.SendKeys({key});
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}
