// The words of an entry as a command processor splits them, for the check
// of the list: which words start a program, which name a file, which are
// only redirection targets. Pure code with two readers: the POSIX shell's
// and cmd's. Both read the entry before %PWD% is replaced, so that the
// directory's name never changes how a line splits; "%PWD%" stays in the
// words as text.
//
// A reader that meets what it does not follow (an expansion in a command
// word, a compound command whose words are not commands) marks the word as
// not literal rather than guessing: the check then says nothing about it.
#pragma once

#include <string_view>
#include <vector>

#include "core/text.h"

enum class WordRole {
  kCommand,            // the program a simple command starts
  kStarted,            // cmd's start: a program or a document to open
  kArgument,           // any other word of a command
  kRedirectionTarget,  // the file of a redirection: made by the command
};

struct ScannedWord {
  Text text;  // without its quotes and escapes
  WordRole role = WordRole::kArgument;
  // No expansion, glob or construct the reader does not follow: |text| is
  // what the processor gives the program.
  bool literal = true;
};

// The words of |line| by the rules of /bin/sh: quotes, backslashes,
// comments, the operators ; & && | || ( ) and newline, redirections (with
// an optional descriptor number), leading NAME=value assignments, and the
// keywords and builtins, whose own words are no programs (but the program
// behind exec, command, env, nohup and time is one).
std::vector<ScannedWord> ScanShellLine(std::string_view line);

// The words of |line| by the rules of cmd: double quotes, '^' outside
// them, the operators & && | || ( ), redirections, a leading '@', cmd's
// own commands, and start, whose first quoted word is a title and whose
// program or document follows its switches. %NAME% other than %PWD% is an
// expansion.
std::vector<ScannedWord> ScanCmdLine(std::string_view line);

// Whether |name| is a command of the shell itself (a builtin or keyword).
bool IsShellCommand(std::string_view name);

// Whether |name| (any letter case) is one of cmd's own commands.
bool IsCmdCommand(std::string_view name);
