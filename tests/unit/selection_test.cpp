// What each key does in the selection, with the wrap at both ends and the
// empty list: the arithmetic and the order of the tests, without a screen.
#include "control/selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/key_strings.h"

namespace {

TEST(SelectionTest, EachKeyInTheSelection) {
  const Text kFullStop(".");
  const struct {
    Text key;
    std::int16_t current;
    std::int16_t count;
    SelectionAction action;
    std::int16_t entry;
  } kCases[] = {
      {kPageDown, 1, 3, SelectionAction::kSelect, 2},
      {kPageDown, 3, 3, SelectionAction::kSelect, 1},
      {kPageDown, 20, 20, SelectionAction::kSelect, 1},
      {kPageDown, 1, 1, SelectionAction::kSelect, 1},
      {kPageUp, 2, 3, SelectionAction::kSelect, 1},
      {kPageUp, 1, 3, SelectionAction::kSelect, 3},
      {kPageUp, 1, 20, SelectionAction::kSelect, 20},
      {kPageUp, 1, 1, SelectionAction::kSelect, 1},
      {kFullStop, 2, 3, SelectionAction::kStart, 2},
      {kF5, 2, 3, SelectionAction::kAskToQuit, 2},
      {kEsc, 2, 3, SelectionAction::kAskToQuit, 2},
      // An empty list has nothing to select or start; quitting stays.
      {kPageDown, 1, 0, SelectionAction::kBeep, 1},
      {kPageUp, 1, 0, SelectionAction::kBeep, 1},
      {kFullStop, 1, 0, SelectionAction::kBeep, 1},
      {kEsc, 1, 0, SelectionAction::kAskToQuit, 1},
      // Every other key: Ctrl+C, an arrow, two keys at once.
      {Text("x"), 2, 3, SelectionAction::kBeep, 2},
      {Text("\x03"), 2, 3, SelectionAction::kBeep, 2},
      {Scan(0x50), 2, 3, SelectionAction::kBeep, 2},
      {Text("\0Q\0Q", 4), 2, 3, SelectionAction::kBeep, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.count) +
                 ", key of " + std::to_string(c.key.size()) + " bytes " +
                 std::to_string(static_cast<unsigned char>(c.key.back())));
    const SelectionStep step = StepOfKey(c.key, c.current, c.count);
    EXPECT_EQ(step.action, c.action);
    EXPECT_EQ(step.entry, c.entry);
  }
}

// After a start the next entry is selected, as with Page Down.
TEST(SelectionTest, NextAndPreviousWrapAtBothEnds) {
  for (std::int16_t count = 1; count <= 20; ++count) {
    for (std::int16_t current = 1; current <= count; ++current) {
      const std::int16_t next = NextEntry(current, count);
      EXPECT_EQ(next, current == count ? 1 : current + 1);
      EXPECT_EQ(PreviousEntry(next, count), current);
    }
  }
}

}  // namespace
