/*
 * Cuts the terminal's cursor answers out of the bytes typed around them by joining what was held
 * to each new read and scanning it again. AwaitCursorReport must run once per question, since its
 * count decides how many answers are removed; an unfinished one waits in |held| until more bytes
 * settle it or PassReportTime releases it at the deadline.
 */
#include "core/cursor_report.h"

#include <cstddef>
#include <utility>

namespace {

// Numbers beyond this many digits make no answer.
constexpr std::size_t kMaxDigits = 5;

enum class ReportMatch { kNone, kPartial, kFound };

// Looks for a cursor report ESC [ row ; column R in |bytes|. kPartial: the
// bytes end in what may be the start of one, at |begin|.
ReportMatch FindCursorReport(std::string_view bytes, std::size_t& begin,
                             std::size_t& end, CursorReport& report) {
  for (std::size_t start = 0; start < bytes.size(); ++start) {
    if (bytes[start] != '\x1b') continue;
    std::size_t i = start + 1;
    // A lone ESC at the end passes this test too; |i| then lands one past the size, so the later
    // checks use >= and the match is partial.
    if (i < bytes.size() && bytes[i] != '[') continue;
    ++i;
    int numbers[2] = {0, 0};
    bool broken = false;
    for (int field = 0; field < 2 && !broken; ++field) {
      const std::size_t digits_start = i;
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' &&
             i - digits_start < kMaxDigits) {
        numbers[field] = numbers[field] * 10 + (bytes[i] - '0');
        ++i;
      }
      // Running out of bytes leaves |broken| false, so ESC [ 12 is partial, while a sixth digit
      // stands where the separator belongs and breaks the match.
      if (i >= bytes.size()) break;
      const char separator = field == 0 ? ';' : 'R';
      broken = i == digits_start || bytes[i] != separator;
      if (!broken) ++i;
      if (field == 1 && !broken) {
        begin = start;
        end = i;
        report = {numbers[0], numbers[1]};
        return ReportMatch::kFound;
      }
    }
    if (!broken && i >= bytes.size()) {
      begin = start;
      return ReportMatch::kPartial;
    }
  }
  return ReportMatch::kNone;
}

}  // namespace

void AwaitCursorReport(CursorReportFilter& filter, ReportTime now) {
  filter.report.reset();
  ++filter.awaited;
  filter.hold_until = now + kCursorReportWait;
}

std::string_view FilterCursorReports(CursorReportFilter& filter,
                                     std::string_view bytes, ReportTime now) {
  if (filter.awaited == 0 && filter.held.empty()) return bytes;
  const bool may_hold = now < filter.hold_until;
  std::string input = std::move(filter.held);
  filter.held.clear();
  input.append(bytes);
  filter.passed.clear();
  std::string_view rest = input;
  while (filter.awaited > 0) {
    std::size_t begin = 0, end = 0;
    CursorReport report{};
    const ReportMatch match = FindCursorReport(rest, begin, end, report);
    if (match == ReportMatch::kFound) {
      // With two answers awaited, "a ESC[5;1R b ESC[7;3R c" without its blanks passes on "abc" and
      // reports row 7, column 3.
      filter.passed.append(rest.substr(0, begin));
      rest.remove_prefix(end);
      // Answers come in the order asked: only the last answers the question.
      if (--filter.awaited == 0) filter.report = report;
      continue;
    }
    // Once the wait is over, the tail stays in |rest| and goes out as keys below.
    if (match == ReportMatch::kPartial && may_hold) {
      filter.held = std::string(rest.substr(begin));
      rest = rest.substr(0, begin);
    }
    break;
  }
  filter.passed.append(rest);
  return filter.passed;
}

std::optional<ReportTime> HeldBytesDeadline(const CursorReportFilter& filter) {
  if (filter.held.empty()) return std::nullopt;
  return filter.hold_until;
}

// |awaited| is left alone, so a whole answer that comes even later is still taken out.
std::string PassReportTime(CursorReportFilter& filter, ReportTime now) {
  if (filter.held.empty() || now < filter.hold_until) return {};
  std::string held = std::move(filter.held);
  filter.held.clear();
  return held;
}
