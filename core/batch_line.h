// One line of a batch file as the POSIX stand-in for the command processor
// takes it: the least that runs the program's batch line, not a shell.
// Pure code.
//
// The program itself put two texts into its batch line: the directory that
// replaced each %PWD% and the TEMP value of the trailing
// " >T\~OUT.TXT 2>T\~ERR.TXT". They come from outside (a USB stick's volume
// label, an unpacked archive's folder, the environment), so they are found
// by their exact text before anything else looks at the line, and their
// bytes never act as shell syntax or as a line end.
//
// The rules, left to right:
// - A leading '@' switches the echo of the line off and is removed.
// - The trailing pair of redirections, when the line ends in exactly that
//   text, is taken out: it is the processor's own, whatever TEMP holds, and
//   names the host paths of T\~OUT.TXT and T\~ERR.TXT.
// - Each occurrence of the directory becomes its host path, quoted for the
//   shell as fits its place: outside quotes (also in the middle of a word,
//   such as --file=) in single quotes; inside double quotes with a
//   backslash in front of each $ ` " and backslash; inside single quotes
//   with each ' closed, escaped and reopened.
//   The rest of that path word maps '\' to '/'.
// - A word that begins with a Z: drive path ("Z:\" or "z:\", '/' also
//   accepted), at a word start outside quotes or directly behind an opening
//   double quote, becomes its host path: "Z:" is dropped and every '\' of
//   the path word becomes '/'.
// - Everything else is the entry author's shell command and reaches
//   /bin/sh -c as written, redirections included.
//
// Where the shell stands comes from the shell's one reader
// (shell_reader.h), which the check of the list reads entries with too;
// where the line uses what it does not follow (backquotes, ${...} beyond
// ${NAME}, $((...)), $'...', $"...", case inside $(...)), a directory that
// needs quotes is refused rather than guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"

struct BatchLine {
  bool echo_off = false;
  std::string shell_command;
  std::optional<std::string> stdout_target;  // host path
  std::optional<std::string> stderr_target;  // host path
  // Set when the line cannot be run safely or names another drive than Z:.
  // The line is then not run; |error| is the command processor's German
  // message for it.
  std::string error;
};

// The lines of the batch file |contents|: they end at LF, never inside an
// occurrence of |directory|; a CR in front of the LF belongs to the line
// end. Empty lines are left out.
std::vector<std::string_view> SplitBatchLines(std::string_view contents,
                                              std::string_view directory);

// Splits the batch file line |line| (without its line end) by the rules
// above, with |inserted| the texts the program put into it and
// |directory_host| the host path that |inserted.directory| names.
BatchLine ParseBatchLine(std::string_view line,
                         const InsertedTexts& inserted = {},
                         std::string_view directory_host = {});
