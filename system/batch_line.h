// One line of a batch file as the POSIX stand-in for the command processor
// takes it: the least that runs the program's batch line, not a shell.
// Pure code.
//
// The rules, left to right:
// - A leading '@' switches the echo of the line off and is removed.
// - Double quotes open and close a quoted stretch; blanks and redirections
//   inside it are ordinary characters. The quotes stay in the command.
// - Outside quotes, " >X" sends standard output and " 2>X" standard error to
//   the file X; blanks between the operator and X are allowed. X ends at the
//   next blank outside quotes, its quotes are removed, and it is a DOS path
//   mapped as the file layer maps it. The redirection, its leading blank
//   included, is taken out of the command; of several for one stream the
//   last counts. "1>", ">>", ">&", "2>>" and "2>&" are left to the shell,
//   which applies them after these: "1>/dev/tty" gives a pager the terminal.
// - A word that begins with a Z: drive path ("Z:\" or "z:\", '/' also
//   accepted), either at a word start outside quotes or directly behind an
//   opening double quote, becomes its host path: "Z:" is dropped and every
//   '\' becomes '/' up to the end of the word (a blank outside quotes, or
//   the closing quote when it began behind one). So that a directory name
//   cannot change what the line does, the characters of such a word that the
//   shell would act on are escaped with '\'.
// - Everything else reaches /bin/sh -c unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct BatchLine {
  bool echo_off = false;
  std::string shell_command;
  std::optional<std::string> stdout_target;  // host path
  std::optional<std::string> stderr_target;  // host path
  // Set when a redirection has no target, or names another drive than Z:.
  // The line is then not run; |error| is the command processor's German
  // message for it.
  std::string error;
};

// Splits the batch file line |line| (without its line end) by the rules
// above.
BatchLine ParseBatchLine(std::string_view line);
