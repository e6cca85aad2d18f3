// folienreihe.exe under Wine in a TmuxSession: plain `wine` on the pane's
// terminal draws the console there. The prefix is the one the test run made
// (WINEPREFIX); TEMP is set in its registry, since Wine puts that in place
// of the TEMP it is given.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "tests/e2e/tmux_session.h"

// The Windows form of the host path |path|: Wine's drive Z:, '\' between
// the names.
std::string WindowsPath(const std::filesystem::path& path);

// The locale a test gives Wine, pinned with LC_ALL: Wine's OEM code page
// follows it, 437 for C.UTF-8 (an American Windows), 850 for de_DE (a
// German one). Both UTF-8, so that the pane shows every glyph.
enum class WineLocale { kAmerican, kGerman };

// Prepares the environment Wine needs (prefix, no debug output, the locale
// |locale|). The German locale comes from the folder FOLIENREIHE_LOCALES
// names (the pass makes it there, see scripts/passes/40-windows), else from
// the system's locales.
void PrepareForWine(TmuxSession& session,
                    WineLocale locale = WineLocale::kAmerican);

// How a test starts folienreihe.exe.
struct WineStart {
  // TEMP as a Windows path, set in the prefix's registry; nothing: unset.
  std::optional<std::string> temp;
  // Where it starts, below the work directory.
  std::string subdirectory;
  // sh commands run there first.
  std::string before;
  // The sh words that run the program under Wine, and the word that names
  // the program.
  std::string launcher = "wine";
  std::string program = "\"$FOLIENREIHE\"";
  // Arguments and sh redirections behind it.
  std::string arguments;
  // Another program of the prefix runs: its wineserver stays, so the start
  // does not wait for it to end.
  bool beside_a_running_program = false;
  WineLocale locale = WineLocale::kAmerican;
};

bool StartUnderWine(TmuxSession& session, const WineStart& start);

// Starts folienreihe.exe with TEMP set to |temp| (a Windows path), or unset
// when it is nothing, in |subdirectory| of the work directory, with the
// sh redirections |redirections|. By default TEMP is the session's temp
// directory.
bool StartUnderWine(TmuxSession& session,
                    const std::optional<std::string>& temp,
                    const std::string& subdirectory = "",
                    const std::string& redirections = "");
bool StartUnderWine(TmuxSession& session);

// A variable of the environment in the prefix's registry, set to |value|
// (or removed, for nothing) while the guard lives, and put back as it was
// afterwards, also when the test fails. |key| is "HKCU\Environment" (the
// user's) or the system's key kSystemEnvironment.
class RegistryVariable {
 public:
  RegistryVariable(std::string key, std::string name,
                   const std::optional<std::string>& value);
  ~RegistryVariable();
  RegistryVariable(const RegistryVariable&) = delete;
  RegistryVariable& operator=(const RegistryVariable&) = delete;

 private:
  std::string key_;
  std::string name_;
  // The type and the data it had; nothing when it was not there.
  std::optional<std::pair<std::string, std::string>> saved_;
};

inline constexpr char kSystemEnvironment[] =
    "HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Starts the selected entry with the full stop and waits until it has run:
// until |ran| holds, the batch file is gone from the session's TEMP
// directory and the status line shows |next| (for a list of one the entry
// that it showed before, which alone would tell nothing). By default |ran|
// is that ~OUT.TXT, which this removes first, is there again. A key typed
// while a command runs is thrown away, so the end of a start can only be
// seen in what it leaves.
bool StartSelectedAndWait(const TmuxSession& session, const std::string& next,
                          std::function<bool()> ran = nullptr);

// Sends the tmux key |key| until the program ends, as the failure prompt's
// key does: a key that comes while the prompt's short pause lasts is thrown
// away as one typed ahead, and nothing on Wine's console tells when the
// pause is over. Each key has a while to end the program before the next
// comes; false when none does.
bool PressUntilEnd(const TmuxSession& session, const std::string& key);
