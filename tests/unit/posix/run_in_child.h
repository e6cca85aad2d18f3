// Runs code that ends the process (a failure report, the program's end) in
// a forked child and hands back its exit status and what it wrote to
// standard output.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/console.h"
#include "core/console_model.h"
#include "core/cp437.h"
#include "core/failure.h"
#include "platform/terminal.h"
#include "tests/console_text.h"

// Exit statuses of the child that are not the program's own: the code
// returned instead of ending the process, or the child could not prepare
// what the test needs (the test then skips).
inline constexpr int kChildReturned = 100;
inline constexpr int kChildCannotSetUp = 101;

struct ChildResult {
  bool exited = false;  // false: killed by a signal
  int status = -1;      // the exit status when |exited|
  std::string output;   // standard output, byte for byte
};

// Runs |body| in a child whose standard input is /dev/null, whose standard
// output goes to a pipe and whose console starts blank, whatever earlier
// tests left in it. A child that hangs is killed after a
// generous while, so a broken test fails instead of blocking the run.
template <typename Body>
ChildResult RunInChild(Body&& body) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) std::abort();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) std::abort();
  if (child == 0) {
    ::close(pipe_ends[0]);
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[1]);
    const int null_input = ::open("/dev/null", O_RDONLY);
    ::dup2(null_input, STDIN_FILENO);
    ::alarm(120);
    // Swapped, not assigned: an assigned string keeps the capacity that
    // earlier tests gave it, and a child that uses up memory must not find
    // room there.
    ConsoleModel blank;
    std::swap(Console(), blank);
    std::forward<Body>(body)();
    std::fflush(nullptr);
    ::_exit(kChildReturned);
  }
  ::close(pipe_ends[1]);
  ChildResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (got > 0) {
      result.output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipe_ends[0]);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  result.exited = WIFEXITED(wait_status);
  result.status = result.exited ? WEXITSTATUS(wait_status) : -1;
  return result;
}

// What standard output receives of a failure report, up to its position:
// CR LF, the message as UTF-8, " in Modul FO_LOTS  an Adresse ".
inline std::string ReportStart(Failure failure) {
  return "\r\n" + Utf8FromCp437(FailureMessage(failure)) +
         " in Modul FO_LOTS  an Adresse ";
}

// The bytes of |text| with everything but printable ASCII as \xNN, for
// messages.
inline std::string Visible(const std::string& text) {
  std::string shown;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x20 && code < 0x7F) {
      shown += byte;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      shown += escaped;
    }
  }
  return shown;
}

// Whether |result| is the end of a failure report of |failure|: the exit
// status after a failure, the report line and nothing else.
inline ::testing::AssertionResult EndedWithReport(const ChildResult& result,
                                                  Failure failure) {
  const std::string start = ReportStart(failure);
  // The position XXXX:XXXX and CR LF follow the start.
  const bool report =
      result.output.size() == start.size() + 11 &&
      result.output.compare(0, start.size(), start) == 0 &&
      result.output.compare(result.output.size() - 2, 2, "\r\n") == 0;
  if (result.exited && result.status == kEndAfterFailure && report) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected the report of failure " << static_cast<int>(failure)
         << ", got " << (result.exited ? "exit status " : "a signal ")
         << result.status << " and output \"" << Visible(result.output) << "\"";
}
