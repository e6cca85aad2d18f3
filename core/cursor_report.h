// The terminal's answers to the cursor question (ESC [ 6 n), taken out of
// its input before the key decoder sees it: ESC [ row ; column R is also
// the key Shift+F3 of some terminals, and an answer that comes late must
// not turn into keys. Pure code with no I/O, a push filter like the key
// decoder: the POSIX terminal feeds it what it reads and says whether the
// wait for an answer still goes on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
};

// The question has been asked: one more answer is awaited, and no answer
// counts as given until it has come.
void AwaitCursorReport(CursorReportFilter& filter);

// Takes |bytes| as the terminal sent them and returns the bytes that are
// keys: all of them while no answer is awaited, else those around the
// awaited answers, which are taken out in the order asked (only the last
// one answers the question: |report|). With |may_hold|, the start of an
// answer at the end of the bytes is held back for the bytes that follow;
// without, it is passed on as keys. The result lives until the next call.
std::string_view FilterCursorReports(CursorReportFilter& filter,
                                     std::string_view bytes, bool may_hold);

// The wait for the answer is over: what was held back is keys after all.
std::string TakeHeldBytes(CursorReportFilter& filter);
