// The filter that takes the terminal's answers to the cursor question out of
// its input: what reaches the key decoder, what is held back for the bytes
// to come, and which answer counts.
#include "core/cursor_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// When the question is asked; any time will do.
constexpr ReportTime kAsked{};
// The first moment after the wait for the answer.
constexpr int kAfterTheWait =
    static_cast<int>(milliseconds(kCursorReportWait).count());

// One read from the terminal, and when it came after the question.
struct Read {
  std::string bytes;
  int at_milliseconds = 0;
};

// What the filter made of the reads: the keys passed on, the bytes held
// back after the last read, the answer ("row;column", or "none") and how
// many answers are still awaited.
struct Outcome {
  std::string keys;
  std::string held;
  std::string report = "none";
  int awaited = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "keys " << testing::PrintToString(outcome.keys) << ", held "
       << testing::PrintToString(outcome.held) << ", report " << outcome.report
       << ", awaited " << outcome.awaited;
}

Outcome Filter(int questions, const std::vector<Read>& reads) {
  CursorReportFilter filter;
  for (int i = 0; i < questions; ++i) AwaitCursorReport(filter, kAsked);
  Outcome outcome;
  for (const Read& read : reads) {
    outcome.keys += FilterCursorReports(
        filter, read.bytes, kAsked + milliseconds(read.at_milliseconds));
  }
  outcome.held = filter.held;
  if (filter.report) {
    outcome.report = std::to_string(filter.report->row) + ";" +
                     std::to_string(filter.report->column);
  }
  outcome.awaited = filter.awaited;
  return outcome;
}

TEST(CursorReportFilter, WithoutAQuestionEverythingIsKeys) {
  EXPECT_EQ(Filter(0, {{"\x1b[12;40R."}}),
            (Outcome{"\x1b[12;40R.", "", "none", 0}));
}

TEST(CursorReportFilter, TheAnswerIsTakenOut) {
  EXPECT_EQ(Filter(1, {{"\x1b[12;40R"}}), (Outcome{"", "", "12;40", 0}));
  EXPECT_EQ(Filter(1, {{"a\x1b[6~\x1b[3;7Rb"}}),
            (Outcome{"a\x1b[6~b", "", "3;7", 0}));
  EXPECT_EQ(Filter(1, {{"\x1b[99999;12345R"}}),
            (Outcome{"", "", "99999;12345", 0}));
  EXPECT_EQ(Filter(1, {{"\x1b[2x\x1b[4;4R"}}),
            (Outcome{"\x1b[2x", "", "4;4", 0}));
}

TEST(CursorReportFilter, WhatLooksAlikeIsKeys) {
  EXPECT_EQ(Filter(1, {{"\x1b[1;2P"}}), (Outcome{"\x1b[1;2P", "", "none", 1}));
  EXPECT_EQ(Filter(1, {{"\x1b[123456;1R"}}),
            (Outcome{"\x1b[123456;1R", "", "none", 1}));
  EXPECT_EQ(Filter(1, {{"\x1b[;5R."}}), (Outcome{"\x1b[;5R.", "", "none", 1}));
}

TEST(CursorReportFilter, TheStartOfAnAnswerWaitsForItsRest) {
  EXPECT_EQ(Filter(1, {{"x\x1b["}, {"24;"}, {"1"}, {"R."}}),
            (Outcome{"x.", "", "24;1", 0}));
  EXPECT_EQ(Filter(1, {{".\x1b[24;8"}}),
            (Outcome{".", "\x1b[24;8", "none", 1}));
  EXPECT_EQ(Filter(1, {{".\x1b"}}), (Outcome{".", "\x1b", "none", 1}));
}

// A slow link delivers the answer late, or its ESC long before the rest:
// it is still no key, not Esc and then beeps.
TEST(CursorReportFilter, AnAnswerInPiecesFarApartIsTakenOut) {
  EXPECT_EQ(Filter(1, {{"\x1b", 100}, {"[5;1R", 250}}),
            (Outcome{"", "", "5;1", 0}));
  EXPECT_EQ(Filter(1, {{"\x1b[5", 900}, {";1R.", kAfterTheWait - 1}}),
            (Outcome{".", "", "5;1", 0}));
}

TEST(CursorReportFilter, AfterTheWaitOnlyWholeAnswersAreTakenOut) {
  EXPECT_EQ(Filter(1, {{".\x1b[24;8", kAfterTheWait}}),
            (Outcome{".\x1b[24;8", "", "none", 1}));
  EXPECT_EQ(Filter(1, {{"\x1b[5;5R.", kAfterTheWait + 5000}}),
            (Outcome{".", "", "5;5", 0}));
}

TEST(CursorReportFilter, AnswersComeInTheOrderAsked) {
  EXPECT_EQ(Filter(2, {{"\x1b[1;1R"}, {"q\x1b[2;9R"}}),
            (Outcome{"q", "", "2;9", 0}));
  EXPECT_EQ(Filter(2, {{"\x1b[1;1R"}}), (Outcome{"", "", "none", 1}));
  // One answer beyond those awaited is keys.
  EXPECT_EQ(Filter(1, {{"\x1b[1;1R\x1b[2;2R"}}),
            (Outcome{"\x1b[2;2R", "", "1;1", 0}));
}

TEST(CursorReportFilter, HeldBytesAreKeysOnceTheWaitIsOver) {
  CursorReportFilter filter;
  AwaitCursorReport(filter, kAsked);
  EXPECT_FALSE(HeldBytesDeadline(filter).has_value());
  EXPECT_EQ(FilterCursorReports(filter, ".\x1b[7", kAsked), ".");
  const ReportTime end = kAsked + kCursorReportWait;
  EXPECT_EQ(HeldBytesDeadline(filter), end);
  EXPECT_EQ(PassReportTime(filter, end - milliseconds(1)), "");
  EXPECT_EQ(PassReportTime(filter, end), "\x1b[7");
  EXPECT_TRUE(filter.held.empty());
  EXPECT_FALSE(HeldBytesDeadline(filter).has_value());
  // The answer is still awaited: when it comes late, it is no key.
  EXPECT_EQ(FilterCursorReports(filter, "\x1b[7;1R", end), "");
  ASSERT_TRUE(filter.report.has_value());
  EXPECT_EQ(filter.report->row, 7);
}

TEST(CursorReportFilter, AQuestionForgetsTheAnswerBefore) {
  CursorReportFilter filter;
  AwaitCursorReport(filter, kAsked);
  FilterCursorReports(filter, "\x1b[3;3R", kAsked);
  ASSERT_TRUE(filter.report.has_value());
  AwaitCursorReport(filter, kAsked);
  EXPECT_FALSE(filter.report.has_value());
}

}  // namespace
