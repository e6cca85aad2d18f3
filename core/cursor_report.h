// The terminal's answers to the cursor question (ESC [ 6 n), taken out of
// its input before the key decoder sees it: ESC [ row ; column R is also
// the key Shift+F3 of some terminals, and an answer that comes late or in
// pieces must not turn into keys (its ESC would be Esc, the rest beeps).
// Pure code with no I/O and no clock, a push filter like the key decoder:
// the POSIX terminal feeds it what it reads with the time it read it, and
// tells it the time while it waits.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The time bytes were read; the filter only compares such times.
using ReportTime = std::chrono::steady_clock::time_point;

// How long after the question the start of an answer is held back for its
// rest: a slow remote link or a serial line may deliver the answer late and
// in pieces far apart. Only an answer still awaited holds anything back,
// so a terminal that answers at once delays no key.
inline constexpr std::chrono::milliseconds kCursorReportWait{2000};

// Where the terminal said its cursor is, 1-based.
struct CursorReport {
  int row;
  int column;
};

struct CursorReportFilter {
  int awaited = 0;   // answers asked for and not yet seen
  std::string held;  // the start of an answer that may still be arriving
  // The answer to the last question, once every answer awaited has come.
  std::optional<CursorReport> report;
  std::string passed;  // what the last call passed on, where it is a copy
  // Until then the start of an answer is held back (kCursorReportWait after
  // the last question).
  ReportTime hold_until{};
};

// The question has been asked at |now|: one more answer is awaited, and no
// answer counts as given until it has come.
void AwaitCursorReport(CursorReportFilter& filter, ReportTime now);

// Takes |bytes| as the terminal sent them at |now| and returns the bytes
// that are keys: all of them while no answer is awaited, else those around
// the awaited answers, which are taken out in the order asked, whenever
// they come (only the last one answers the question: |report|). Within the
// wait, the start of an answer at the end of the bytes is held back for
// the bytes that follow; after it, it is passed on as keys. The result
// lives until the next call.
std::string_view FilterCursorReports(CursorReportFilter& filter,
                                     std::string_view bytes, ReportTime now);

// When the bytes held back become keys unless the rest of the answer comes
// first; nothing while none are held.
std::optional<ReportTime> HeldBytesDeadline(const CursorReportFilter& filter);

// Tells the filter the time: from the end of the wait on, what was held
// back is keys after all, and is returned (else nothing).
std::string PassReportTime(CursorReportFilter& filter, ReportTime now);
