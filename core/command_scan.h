// The words of an entry as a command processor splits them, for the check
// of the list: which words start a program, which name a file, which are
// only redirection targets, and what the program receives of each. Pure
// code over the one reader of each language (shell_reader.h for /bin/sh,
// cmd_reader.h for cmd), which the start reads its batch line with too. The
// check reads the entry before %PWD% is replaced and tells the reader what
// a start puts there, so that the directory's name never changes how a line
// splits and the words are those the start's quoting gives the program.
//
// A reader that meets what it does not follow (an expansion in a command
// word, a compound command whose words are not commands) marks the word as
// not literal rather than guessing: the check then says nothing about it.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "core/command_line.h"
#include "core/text.h"

enum class WordRole {
  kCommand,            // the program a simple command starts
  kStarted,            // cmd's start: a program or a document to open
  kArgument,           // any other word of a command
  kRedirectionTarget,  // the file of a redirection
};

// What a redirection does with its target.
enum class Redirection : unsigned char {
  kNone,          // the word is no redirection target
  kOutput,        // > >> >| <>: the file is made in its folder
  kInput,         // <: the file must be there
  kDescriptor,    // >& <&: the target is a descriptor number or '-'
  kHereDocument,  // <<: the target ends the document, it names no file
};

// A piece of what the program receives of a word.
struct WordPart {
  enum class Kind : unsigned char {
    kText,      // the bytes as the processor gives them
    kUnit,      // where %PWD% stood: |text| is what a start puts there
    kVariable,  // a variable of the environment: |text| is its name
    kHome,      // a leading ~ of the shell: HOME
  };
  Kind kind = Kind::kText;
  Text text;
  // Inside quotes: a variable's value is taken whole, neither split at
  // blanks nor matched against file names.
  bool quoted = false;
};

// Appends |part| to |parts|, text to text of the same quoting joined.
inline void AppendWordPart(std::vector<WordPart>& parts, WordPart part) {
  if (part.kind == WordPart::Kind::kText && !parts.empty() &&
      parts.back().kind == part.kind && parts.back().quoted == part.quoted) {
    parts.back().text += part.text;
  } else {
    parts.push_back(std::move(part));
  }
}

// The folder a command runs in, when no cd of the line names it.
inline constexpr int kStartFolder = -1;  // the one the program runs in
inline constexpr int kUnknownFolder = -2;

struct ScannedWord {
  Text text;  // without its quotes and escapes, as the entry writes it
  WordRole role = WordRole::kArgument;
  // No expansion, glob or construct the reader does not follow: |text| is
  // what the processor gives the program.
  bool literal = true;
  // What the program receives: the value of %PWD%, the path separators as
  // the processor writes them, and what it takes from the environment.
  // Empty when the word holds an expansion of another kind (a command's
  // output, a glob, a parameter of the shell itself).
  std::vector<WordPart> parts;
  bool assignment = false;  // NAME=value in front of a command
  bool drive_path = false;  // begins with a path of drive Z:, as a host path
  Redirection redirection = Redirection::kNone;
  int command = 0;  // the index of the first word of its simple command
  // The word naming the folder its command runs in (the target of a cd
  // before it), or kStartFolder or kUnknownFolder.
  int folder = kStartFolder;
  bool folder_change = false;  // the target of a cd
  // cmd: holds a piece of the directory that cmd splits at a blank, since
  // %PWD% stands outside quotes.
  bool directory_cut = false;
};

struct ScannedLine {
  std::vector<ScannedWord> words;
  // Why the processor cannot read the line, as a German phrase; empty when
  // it can.
  Text syntax_error;
  // The last command that runs something goes to the background, so the
  // processor ends without waiting for it (/bin/sh: '&'; cmd: start
  // without /wait).
  bool background = false;
  bool background_by_redirection = false;  // through "&>", which is no bash
  bool background_by_start = false;        // cmd's start without /wait
  // cmd: the percent signs it reads as arguments of the batch file (%1,
  // %2 of %20, %~dp0), and the variables of a for written with one percent
  // sign (%i instead of %%i), each as written.
  std::vector<Text> batch_arguments;
  std::vector<Text> for_variables;
  // cmd: %PWD% outside quotes where the directory holds a blank.
  bool directory_cut = false;
};

// |line| by the rules of /bin/sh (shell_reader.h): the operators ; & && |
// || ( ) and newline, redirections (with an optional descriptor number),
// leading NAME=value assignments, and the keywords and builtins, whose own
// words are no programs (but the program behind exec, command, env, nohup
// and time is one). |directory| is what a start puts for %PWD%: its host
// path.
ScannedLine ScanShellLine(std::string_view line,
                          std::string_view directory = kPlaceholder);

// One line of ScanShellLine: a command as /bin/sh -c is given it whole,
// with |unit| (none: empty) standing for |directory|.
ScannedLine ScanShellCommand(std::string_view command, std::string_view unit,
                             std::string_view directory);

// |line| by the rules of cmd (cmd_reader.h): double quotes, '^' outside
// them, the percent signs, the operators & && | || ( ), redirections, a
// leading '@', cmd's own commands, and start, whose first quoted word is a
// title and whose program or document follows its switches. |directory| is
// what a start puts for %PWD% (|unit|; none: empty), and |temp| the value
// of TEMP behind the line.
ScannedLine ScanCmdLine(std::string_view line,
                        std::string_view directory = kPlaceholder,
                        std::string_view temp = {},
                        std::string_view unit = kPlaceholder);

// Whether |name| is a command of the shell itself (a builtin or keyword).
bool IsShellCommand(std::string_view name);

// Whether |name| (any letter case) is one of cmd's own commands.
bool IsCmdCommand(std::string_view name);
