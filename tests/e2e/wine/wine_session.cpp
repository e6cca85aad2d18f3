#include "tests/e2e/wine/wine_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>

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

void PrepareForWine(TmuxSession& session, WineLocale locale) {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr || *prefix == '\0') {
    ADD_FAILURE() << "WINEPREFIX names no prefix made for this test run";
    return;
  }
  session.SetEnvironment("WINEPREFIX", prefix);
  session.SetEnvironment("WINEDEBUG", "-all");
  const std::string name =
      locale == WineLocale::kGerman ? "de_DE.UTF-8" : "C.UTF-8";
  session.SetEnvironment("LANG", name);
  session.SetEnvironment("LC_ALL", name);
  const char* locales = std::getenv("FOLIENREIHE_LOCALES");
  if (locale == WineLocale::kGerman && locales != nullptr && *locales != '\0') {
    // The system's own locales stay behind it.
    session.SetEnvironment("LOCPATH",
                           std::string(locales) + ":/usr/lib/locale");
  }
}

namespace {

// Runs `wine reg` with |arguments|; its standard output, or nothing when
// it fails.
std::optional<std::string> Reg(const std::string& arguments) {
  const std::string command =
      "wine reg " + arguments + " </dev/null 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[512];
  for (std::size_t got;
       (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// The wineserver of a reg command ends a few seconds after it; a program
// that starts just then may meet a server that is going away. Wait for it
// to end, so the program starts one of its own. A server that outlasts the
// wait, held by a program left running or by Wine's own services, which at
// times stay up with no program left, goes then, so that the next test
// does not wait for it again.
void WaitForWineserver() {
  static_cast<void>(
      std::system("{ timeout 20 wineserver -w || { wineserver -k; "
                  "timeout 20 wineserver -w; }; } </dev/null >/dev/null 2>&1"));
}

bool SetVariable(const std::string& key, const std::string& name,
                 const std::optional<std::string>& value,
                 const std::string& type = "REG_SZ") {
  if (!value) {
    Reg("delete " + ShellWord(key) + " /v " + name + " /f");
    return true;
  }
  return Reg("add " + ShellWord(key) + " /v " + name + " /t " + type +
             " /f /d " + ShellWord(*value))
      .has_value();
}

}  // namespace

RegistryVariable::RegistryVariable(std::string key, std::string name,
                                   const std::optional<std::string>& value)
    : key_(std::move(key)), name_(std::move(name)) {
  // A line of `reg query`: "    NAME    TYPE    DATA".
  const std::optional<std::string> query =
      Reg("query " + ShellWord(key_) + " /v " + name_);
  if (query) {
    const std::regex line("\\n +" + name_ + " +(REG_[A-Z_]+) +([^\r\n]*)",
                          std::regex::icase);
    std::smatch match;
    if (std::regex_search(*query, match, line)) {
      saved_ = std::pair(match[1].str(), match[2].str());
    }
  }
  if (!SetVariable(key_, name_, value)) {
    ADD_FAILURE() << "cannot set " << name_ << " in " << key_;
  }
}

RegistryVariable::~RegistryVariable() {
  // The next start waits for the wineserver, which a program still running
  // keeps.
  if (saved_) {
    SetVariable(key_, name_, saved_->second, saved_->first);
  } else {
    SetVariable(key_, name_, std::nullopt);
  }
}

bool StartUnderWine(TmuxSession& session, const WineStart& start) {
  PrepareForWine(session, start.locale);
  // Wine builds the environment of a program started from outside from the
  // prefix's registry and drops the TEMP it is given; the tests of a run
  // follow each other, so each sets it there before its start.
  if (!SetVariable("HKCU\\Environment", "TEMP", start.temp)) {
    ADD_FAILURE() << "cannot set TEMP in the registry";
    return false;
  }
  if (!start.beside_a_running_program) WaitForWineserver();
  std::string command;
  if (!start.subdirectory.empty()) {
    command += "cd " + ShellWord(start.subdirectory) + " && ";
  }
  if (!start.before.empty()) command += start.before + " && ";
  // Wine leaves the terminal's signal keys on and turns SIGINT into Ctrl+C
  // for the console: in a process group of its own, as an interactive shell
  // would run it, Ctrl+C does not end the session's shells as well.
  return session.Start(command + "set -m; " + start.launcher + " " +
                       start.program + " " + start.arguments);
}

bool StartUnderWine(TmuxSession& session,
                    const std::optional<std::string>& temp,
                    const std::string& subdirectory,
                    const std::string& redirections) {
  WineStart start;
  start.temp = temp;
  start.subdirectory = subdirectory;
  start.arguments = redirections;
  return StartUnderWine(session, start);
}

bool StartUnderWine(TmuxSession& session) {
  return StartUnderWine(session, WindowsPath(session.TempDirectory()));
}

bool StartSelectedAndWait(const TmuxSession& session, const std::string& next,
                          std::function<bool()> ran) {
  const std::filesystem::path temp = session.TempDirectory();
  if (!ran) {
    std::filesystem::remove(temp / "~OUT.TXT");
    ran = [&] { return std::filesystem::exists(temp / "~OUT.TXT"); };
  }
  session.SendKeys({"."});
  return session.WaitUntil([&] {
    return ran() && !std::filesystem::exists(temp / "~zeig_pr.bat") &&
           StatusText(session.Rows()) == next;
  });
}

bool PressUntilEnd(const TmuxSession& session, const std::string& key) {
  // More than an end takes as a rule; a key sent while the program ends
  // goes to the pane's terminal after it, where nothing reads it.
  constexpr std::chrono::milliseconds kAnswer{300};
  const auto deadline =
      std::chrono::steady_clock::now() + TmuxSession::kPatience;
  do {
    session.SendKeys({key});
    if (session.WaitUntil([&] { return session.ExitStatus().has_value(); },
                          kAnswer)) {
      return true;
    }
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}
