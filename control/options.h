// The program's command line. Started without arguments it is the launcher;
// the options are for whoever asks for them: the usage, the version, and a
// check of the list before the talk.
#pragma once

#include <string_view>
#include <vector>

#include "core/text.h"
#include "platform/plain_text.h"

enum class Request { kLaunch, kHelp, kVersion, kCheck, kRefused };

struct CommandLine {
  Request request = Request::kLaunch;
  // For kRefused: the first argument the program does not take, and
  // whether it stands where an option may (in front of "--", with '-').
  Text refused;
  bool refused_option = false;
};

// Exit statuses of the options beside those of a run (platform/terminal.h):
// a command line that is refused, and a check that found something wrong.
inline constexpr int kRefusedCommandLine = 2;
inline constexpr int kCheckFoundFaults = 1;

// What |arguments| (code page 437 texts, without the program's name) ask
// for. Any argument that is not an option of the program refuses the whole
// line; otherwise the help wins over --version, and --version over
// --check. "--" ends the options: the program takes no other argument, so
// anything behind it is refused. |platform_help| is the platform's own way
// to ask for the help besides --help and -h ("/?" on Windows), empty for
// none.
CommandLine ParseCommandLine(const std::vector<Text>& arguments,
                             std::string_view platform_help = {});

// The usage text in code page 437, lines ended by LF, with the platform's
// help option |platform_help| (empty for none) and its lines on an unset
// TEMP |unset_temp_lines| (UTF-8, each ended by LF).
Text UsageText(std::string_view platform_help,
               std::string_view unset_temp_lines);

// The program's name and version, its copyright and its licence, each line
// ended by LF.
Text VersionText();

// The one line for the refused argument of |command_line|, ended by LF,
// naming it and pointing to --help.
Text RefusalText(const CommandLine& command_line);

// The one line for output that was lost (|lost| is not kNone), ended by LF.
Text LostOutputText(LostOutput lost);
