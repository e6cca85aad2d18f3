// The program's command line. Started without arguments it is the launcher;
// the options are for whoever asks for them: the usage, the version, and a
// check of the list before the talk.
#pragma once

#include <string_view>
#include <vector>

#include "core/text.h"

enum class Request { kLaunch, kHelp, kVersion, kCheck, kRefused };

struct CommandLine {
  Request request = Request::kLaunch;
  // For kRefused: the first argument the program does not know.
  Text refused;
};

// Exit statuses of the options beside those of a run (platform/terminal.h):
// a command line that is refused, and a check that found something wrong.
inline constexpr int kRefusedCommandLine = 2;
inline constexpr int kCheckFoundFaults = 1;

// What |arguments| (without the program's name) ask for. Any argument that
// is not an option of the program refuses the whole line; otherwise --help
// (-h) wins over --version, and --version over --check.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The usage text in code page 437, lines ended by LF.
Text UsageText();

// The program's name and version, ended by LF.
Text VersionText();

// The one line for a refused argument, ended by LF, naming |argument| and
// pointing to --help.
Text RefusalText(std::string_view argument);
