// folienreihe.exe under Wine in a TmuxSession: plain `wine` on the pane's
// terminal draws the console there. The prefix is the one the test run made
// (WINEPREFIX); TEMP is set in its registry, since Wine puts that in place
// of the TEMP it is given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/tmux_session.h"

// The Windows form of the host path |path|: Wine's drive Z:, '\' between
// the names.
std::string WindowsPath(const std::filesystem::path& path);

// Prepares the environment Wine needs (prefix, no debug output, a UTF-8
// locale so that glyphs are not shown as '?').
void PrepareForWine(TmuxSession& session);

// Starts folienreihe.exe with TEMP set to |temp| (a Windows path), or unset
// when it is nothing, in |subdirectory| of the work directory, with the
// sh redirections |redirections|. By default TEMP is the session's temp
// directory.
bool StartUnderWine(TmuxSession& session,
                    const std::optional<std::string>& temp,
                    const std::string& subdirectory = "",
                    const std::string& redirections = "");
bool StartUnderWine(TmuxSession& session);

// Sends the one tmux key |key|, then waits a little: an Escape followed too
// closely by another key would reach Wine as one Alt combination.
void Press(const TmuxSession& session, const std::string& key);
