// Running out of memory ends the run with the report of failure 14 and exit
// status 1, although the report itself needs memory and memory is what ran
// out: under an address-space limit, once when the console's transcript
// outgrows it (output that no render drains), once when small blocks took
// the last of it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "core/console.h"
#include "tests/unit/posix/run_in_child.h"

namespace {

// The process's address space now, in bytes; 0 when unknown.
std::size_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    if (field == "VmSize:") {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
  }
  return 0;
}

// Limits the child's address space to what it uses now and |room| more. The
// stack is grown first: when the limit is reached, a stack that has to grow
// would end the child with a signal, which is not what is tested here.
void LimitAddressSpace(std::size_t room) {
  volatile char stack[256 * 1024];
  stack[0] = 0;
  stack[sizeof stack - 1] = 0;
  const std::size_t in_use = AddressSpaceInUse();
  if (in_use == 0) ::_exit(kChildCannotSetUp);
  const rlimit limit{in_use + room, in_use + room};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(kChildCannotSetUp);
}

// Takes every block malloc still gives, large ones first, and then blocks
// of every small size, which malloc keeps apart; they are never given back.
void TakeAllMemory() {
  // Volatile: blocks that are never read again would otherwise let an
  // optimising compiler drop the allocations themselves.
  void* volatile blocks = nullptr;
  auto take = [&](std::size_t size) {
    while (void* block = std::malloc(size)) {
      *static_cast<void**>(block) = blocks;
      blocks = block;
    }
  };
  for (std::size_t size = 1 << 20; size > 1024; size /= 2) take(size);
  for (std::size_t size = 1024; size >= sizeof(void*); size -= 8) take(size);
}

// The exit status of a failure and the whole report of failure 14 at the
// end of what standard output received.
::testing::AssertionResult EndedWithOutOfMemoryReport(
    const ChildResult& result) {
  const std::string start = ReportStart(Failure::kOutOfTextSpace);
  const std::size_t at = result.output.rfind(start);
  // The position XXXX:XXXX and CR LF follow the start.
  if (result.exited && result.status == kEndAfterFailure &&
      at != std::string::npos &&
      result.output.size() == at + start.size() + 11 &&
      result.output.ends_with("\r\n")) {
    return ::testing::AssertionSuccess();
  }
  const std::size_t tail = std::min<std::size_t>(result.output.size(), 200);
  return ::testing::AssertionFailure()
         << (result.exited ? "exit status " : "a signal ") << result.status
         << ", output of " << result.output.size() << " bytes ending \""
         << Visible(result.output.substr(result.output.size() - tail)) << "\"";
}

TEST(OutOfMemory, ReportOfFailure14NeedsNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves more address space than any limit";
#endif
  const struct {
    const char* name;
    void (*use_up)();
  } kCases[] = {
      {"the transcript outgrew the limit",
       [] {
         LimitAddressSpace(8 << 20);
         // The output of one key after another, never drained.
         const std::string key_output(300, 'x');
         for (;;) WriteText(key_output);
       }},
      {"small blocks took the last of it",
       [] {
         LimitAddressSpace(8 << 20);
         TakeAllMemory();
         WriteLine("eine Zeile mehr");
       }},
  };
  for (const auto& test : kCases) {
    const ChildResult result = RunInChild([&] {
      try {
        test.use_up();
      } catch (const std::bad_alloc&) {
        // As the program's main does.
        ReportRunTimeError(Failure::kOutOfTextSpace);
      }
    });
    EXPECT_TRUE(EndedWithOutOfMemoryReport(result)) << test.name;
  }
}

}  // namespace
