// Selecting in a real terminal: the block-digit number of every entry of a
// full list, wrapping at both ends, a list of one entry, and an empty list.
#include <array>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/golden_screen.h"

namespace {

// The four glyph rows of each digit as the screen shows them.
const std::array<std::array<std::string, 4>, 10> kDigits = {{
    {"▄▀▀▄", "█  █", "█  █", "▀▄▄▀"},
    {" ▄█ ", "  █ ", "  █ ", "  █ "},
    {"▄▀▀▄", "  ▄▀", "▄▀  ", "█▄▄▄"},
    {"▄▀▀▄", "  ▄▀", "   █", "▀▄▄▀"},
    {" █  ", "█   ", "█▄█▄", "  █ "},
    {"█▀▀▀", "█▄▄ ", "   █", "▀▄▄▀"},
    {"▄▀▀▄", "█▄▄ ", "█  █", "▀▄▄▀"},
    {"▀▀▀█", "  █ ", " █  ", "█   "},
    {"▄▀▀▄", "▀▄▄▀", "█  █", "▀▄▄▀"},
    {"▄▀▀▄", "█  █", " ▀▀█", "▀▄▄▀"},
}};

// Rows 6 to 9, columns 36 to 44, as they show |number|.
std::vector<std::string> NumberRows(int number) {
  std::vector<std::string> rows;
  for (int r = 0; r < 4; ++r) {
    rows.push_back(kDigits[number / 10 % 10][r] + " " +
                   kDigits[number % 10][r]);
  }
  return rows;
}

class SelectionTest : public testing::Test {
 protected:
  void StartWith(const std::vector<std::string>& entries) {
    session_.WriteListFile(entries);
    ASSERT_TRUE(session_.Start());
  }

  std::vector<std::string> ShownNumber() const {
    const std::vector<std::string> rows = session_.Rows();
    std::vector<std::string> number;
    for (int row = 6; row <= 9; ++row) {
      number.push_back(CellsOf(rows[row - 1], 36, 44));
    }
    return number;
  }

  std::string Status() const { return StatusText(session_.Rows()); }

  // Waits until entry |number| with the text |entry| is shown.
  void ExpectSelected(int number, const std::string& entry) {
    session_.WaitUntil([&] {
      return Status() == entry && ShownNumber() == NumberRows(number);
    });
    EXPECT_EQ(Status(), entry) << session_.Screen();
    EXPECT_EQ(ShownNumber(), NumberRows(number)) << session_.Screen();
  }

  void ExpectBeep(const std::string& key) {
    const int bells = session_.BellCount();
    session_.SendKeys({key});
    EXPECT_TRUE(session_.WaitForBell(bells)) << key << " gave no beep";
  }

  TmuxSession session_;
};

TEST_F(SelectionTest, EveryNumberOfAFullListAndTheWrapAtBothEnds) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 20; ++i)
    entries.push_back("Eintrag " + std::to_string(i));
  StartWith(entries);
  // Each number is drawn over the one before, so no cell of it stays behind.
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE(i);
    ExpectSelected(i, entries[i - 1]);
    session_.SendKeys({"NPage"});
  }
  ExpectSelected(1, entries[0]);
  session_.SendKeys({"PPage"});
  ExpectSelected(20, entries[19]);
  session_.SendKeys({"PPage"});
  ExpectSelected(19, entries[18]);
}

TEST_F(SelectionTest, OneEntryStaysSelectedAlsoAfterItsStart) {
  StartWith({"touch gestartet"});
  ExpectSelected(1, "touch gestartet");
  const std::string selected = session_.Screen();
  session_.SendKeys({"NPage"});
  session_.SendKeys({"PPage"});
  ExpectScreenKept(session_, selected);
  session_.SendText(".");
  ASSERT_TRUE(session_.WaitUntil(
      [&] { return session_.ReadFile("gestartet").has_value(); }));
  ExpectSelected(1, "touch gestartet");
}

// With no entry there is nothing to select or start: those keys beep, and
// quitting works as always.
TEST_F(SelectionTest, EmptyListBeepsForSelectionAndStart) {
  StartWith({});
  ExpectSelected(1, "");
  const std::string screen = session_.Screen();
  for (const char* key : {"NPage", "PPage", "."}) ExpectBeep(key);
  ExpectScreenKept(session_, screen);
  EXPECT_FALSE(session_.ReadFile(session_.TempDirectory() / "~zeig_pr.bat"));
  session_.SendKeys({"Escape"});
  session_.WaitUntil([&] { return Status() == "Beenden?"; });
  session_.SendText(".");
  ASSERT_TRUE(session_.WaitForExit());
  EXPECT_EQ(session_.ExitStatus(), 0);
}

}  // namespace
