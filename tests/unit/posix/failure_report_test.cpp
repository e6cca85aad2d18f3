// The writing half of the failure reports, in a child process: what a
// redirected standard output receives and the exit status.
#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "core/failure.h"
#include "platform/terminal.h"
#include "tests/console_text.h"
#include "tests/unit/posix/run_in_child.h"

namespace {

// Taken once at file level, so that the child's report and the expected text are built from the
// same position.
constexpr CallSite kCallSite = CallSite::current();

// Cuts the first two and last two bytes off the formatted report, converts the rest from code page
// 437 to UTF-8 and sets it between CR LF pairs.
std::string LineAsShown(Failure failure, CodePosition position) {
  const Text report = FormatReport(failure, position);
  return "\r\n" + Utf8FromCp437(report.substr(2, report.size() - 4)) + "\r\n";
}

TEST(FailureReport, RedirectedOutputGetsTheLineAndNoPrompt) {
  const ChildResult result = RunInChild(
      [] { ReportRunTimeError(Failure::kIllegalFunctionCall, kCallSite); });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, kEndAfterFailure);
  EXPECT_EQ(result.output,
            LineAsShown(Failure::kIllegalFunctionCall, PositionOf(kCallSite)));
}

// The message goes in as code page 437 and is expected back as UTF-8, with no module or address
// around it.
TEST(FailureReport, StartupFailureIsTheMessageAlone) {
  const ChildResult result =
      RunInChild([] { ReportStartupFailure(Cp437("Far Heap beschädigt")); });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, kEndAfterFailure);
  EXPECT_EQ(result.output, "\r\nFar Heap beschädigt\r\n");
}

}  // namespace
