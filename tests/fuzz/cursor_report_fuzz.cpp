// Terminal input in arbitrary reads, with cursor questions asked and waits
// run out in between: the filter passes on every byte that is no awaited
// answer, in order; it takes out only whole answers, no more than were
// asked for; what it holds back is the start of one, and once the wait is
// over nothing; and while the wait goes on, the split of the reads changes
// nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursor_report.h"
#include "tests/fuzz/check.h"

namespace {

// ESC [ 1 ; 1 R and ESC [ 99999 ; 99999 R.
constexpr std::size_t kShortestAnswer = 6;
constexpr std::size_t kLongestAnswer = 14;
constexpr int kMaxQuestions = 8;

// Whether |part| is |whole| with some bytes left out.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (const char c : whole) {
    if (at < part.size() && part[at] == c) ++at;
  }
  return at == part.size();
}

struct Run {
  CursorReportFilter filter;
  std::string input;   // every byte fed
  std::string output;  // every byte passed on as keys
  int questions = 0;
  ReportTime now{};

  void Ask() {
    AwaitCursorReport(filter, now);
    ++questions;
  }

  // Feeds |bytes| now, or with |in_wait| false once the wait is over.
  void Feed(std::string_view bytes, bool in_wait) {
    if (!in_wait) now = std::max(now, filter.hold_until);
    const bool passes_all = filter.awaited == 0 && filter.held.empty();
    const std::string_view keys = FilterCursorReports(filter, bytes, now);
    if (passes_all) Check(keys == bytes);
    input.append(bytes);
    output.append(keys);
    CheckState();
  }

  void RunOutTheWait() {
    if (const auto deadline = HeldBytesDeadline(filter)) {
      Check(*deadline == filter.hold_until);
      Check(PassReportTime(filter, *deadline - std::chrono::nanoseconds(1))
                .empty());
    }
    now = std::max(now, filter.hold_until);
    output += PassReportTime(filter, now);
    Check(filter.held.empty() && !HeldBytesDeadline(filter));
    CheckState();
  }

  void CheckState() const {
    Check(filter.awaited >= 0 && filter.awaited <= questions);
    const std::size_t kept = output.size() + filter.held.size();
    Check(kept <= input.size());
    const std::size_t removed = input.size() - kept;
    const auto answers = static_cast<std::size_t>(questions - filter.awaited);
    Check(removed >= kShortestAnswer * answers &&
          removed <= kLongestAnswer * answers);
    if (!filter.held.empty()) {
      Check(filter.held[0] == '\x1b');
      Check(filter.held.size() < kLongestAnswer);
      Check(filter.awaited > 0);
    }
    if (filter.report) {
      Check(filter.report->row >= 0 && filter.report->row <= 99999);
      Check(filter.report->column >= 0 && filter.report->column <= 99999);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const int questions = provider.ConsumeIntegralInRange<int>(0, kMaxQuestions);
  std::vector<std::size_t> lengths;
  std::vector<bool> holds;
  std::vector<bool> asks;
  const std::size_t reads = provider.ConsumeIntegralInRange<std::size_t>(0, 12);
  for (std::size_t i = 0; i < reads; ++i) {
    lengths.push_back(provider.ConsumeIntegralInRange<std::size_t>(0, 24));
    holds.push_back(provider.ConsumeBool());
    asks.push_back(provider.ConsumeIntegralInRange<int>(0, 3) == 0);
  }
  const std::string bytes = provider.ConsumeRemainingBytesAsString();

  // Questions and waits given up anywhere between the reads.
  Run mixed;
  for (int i = 0; i < questions; ++i) mixed.Ask();
  std::size_t at = 0;
  for (std::size_t i = 0; i < reads; ++i) {
    const std::size_t taken = std::min(lengths[i], bytes.size() - at);
    mixed.Feed(std::string_view(bytes).substr(at, taken), holds[i]);
    at += taken;
    if (asks[i] && mixed.questions < kMaxQuestions) mixed.Ask();
    if (!holds[i]) mixed.RunOutTheWait();
  }
  mixed.Feed(std::string_view(bytes).substr(at), true);
  mixed.RunOutTheWait();
  Check(IsSubsequence(mixed.output, mixed.input));

  // The questions first, then the wait going on through every read: the
  // reads as they came and all bytes in one give the same keys and answer.
  Run split;
  Run whole;
  for (int i = 0; i < questions; ++i) {
    split.Ask();
    whole.Ask();
  }
  at = 0;
  for (std::size_t i = 0; i < reads; ++i) {
    const std::size_t taken = std::min(lengths[i], bytes.size() - at);
    split.Feed(std::string_view(bytes).substr(at, taken), true);
    at += taken;
  }
  split.Feed(std::string_view(bytes).substr(at), true);
  split.RunOutTheWait();
  whole.Feed(bytes, true);
  whole.RunOutTheWait();
  Check(split.output == whole.output);
  Check(split.filter.awaited == whole.filter.awaited);
  Check(split.filter.report.has_value() == whole.filter.report.has_value());
  if (split.filter.report) {
    Check(split.filter.report->row == whole.filter.report->row);
    Check(split.filter.report->column == whole.filter.report->column);
  }
  return 0;
}
