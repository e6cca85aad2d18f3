// The program's arguments as the platform gives them, and what the usage
// says that differs between the platforms. One implementation per platform.
#pragma once

#include <string_view>
#include <vector>

#include "core/text.h"

// The arguments behind the program's name, as code page 437 texts of what
// was typed: on POSIX argv's bytes, read as a line of the list is read for
// the screen (ShownText); on Windows the wide command line, with '?' for a
// character that code page 437 lacks (argv would hold the ANSI code page's
// bytes, or a look-alike).
std::vector<Text> ProgramArguments(int argc, char** argv);

// Besides --help and -h, the platform's own way to ask for the help: "/?"
// on Windows; empty on POSIX.
std::string_view PlatformHelpOption();

// The usage's lines on where the batch file goes when TEMP is not set, in
// UTF-8, each ended by LF.
std::string_view UnsetTempLines();
