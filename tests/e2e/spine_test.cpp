// The program's main road in a real terminal: the start screen, selecting
// with Page Down and Page Up, the quit confirmation, beeps for every other
// key, key sequences of other terminal families, and the normal end.
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/walk.h"
#include "tests/golden_screen.h"

namespace {

int Width(std::string_view utf8) {
  return static_cast<int>(DecodeUtf8(utf8).size());
}

std::string Blanks(int count) { return std::string(count, ' '); }

// A screen field: its row, first and last column and the text it must hold.
struct Field {
  int row;
  int first;
  int last;
  std::string text;
};

Field StatusLine(const std::string& text) {
  const int left = (76 - Width(text)) / 2;
  return {11, 3, 78, Blanks(left) + text + Blanks(76 - Width(text) - left)};
}

// The four label fields, the Esc and back labels right-aligned, the start
// and forward labels left-aligned.
std::vector<Field> Labels(const std::string& esc, const std::string& start,
                          const std::string& back, const std::string& forward) {
  return {{14, 2, 32, Blanks(31 - Width(esc)) + esc},
          {14, 49, 79, start + Blanks(31 - Width(start))},
          {18, 2, 30, Blanks(29 - Width(back)) + back},
          {18, 52, 79, forward + Blanks(28 - Width(forward))}};
}

std::vector<Field> Selecting(const std::string& entry) {
  std::vector<Field> fields =
      Labels("Beenden", "Starten", "Auswählen", "Auswählen");
  fields.push_back(StatusLine(entry));
  return fields;
}

std::vector<Field> Confirming() {
  std::vector<Field> fields = Labels("Nein", "Ja", "", "");
  fields.push_back(StatusLine("Beenden?"));
  return fields;
}

// The fields of |rows| that do not hold their text, as a report; empty when
// all do.
std::string WrongFields(const std::vector<std::string>& rows,
                        const std::vector<Field>& fields) {
  std::string report;
  for (const Field& field : fields) {
    const std::string have =
        CellsOf(rows[field.row - 1], field.first, field.last);
    if (have != field.text) {
      report += "row " + std::to_string(field.row) + " columns " +
                std::to_string(field.first) + "-" + std::to_string(field.last) +
                ": want |" + field.text + "| have |" + have + "|\n";
    }
  }
  return report;
}

// The last SGR sequence in |capture| before |text|; empty when none.
std::string SgrBefore(const std::string& capture, const std::string& text) {
  const std::size_t at = capture.find(text);
  if (at == std::string::npos) return "";
  const std::size_t sgr = capture.rfind("\033[", at);
  if (sgr == std::string::npos) return "";
  const std::size_t end = capture.find('m', sgr);
  return end < at ? capture.substr(sgr, end - sgr + 1) : "";
}

class SpineTest : public testing::Test {
 protected:
  // Starts the program on |list| and waits until it shows |fields|.
  void StartShowing(const std::string& list, const std::vector<Field>& fields) {
    session_.WriteListFile(list);
    ASSERT_TRUE(session_.Start());
    ExpectSoon(fields);
  }

  // Waits until the screen shows |fields|; reports the fields that did not.
  void ExpectSoon(const std::vector<Field>& fields) {
    session_.WaitUntil(
        [&] { return WrongFields(session_.Rows(), fields).empty(); });
    const std::string wrong = WrongFields(session_.Rows(), fields);
    EXPECT_TRUE(wrong.empty()) << wrong;
  }

  void ExpectGoldenSoon(const std::string& name) {
    ::ExpectGoldenSoon(session_, name);
  }

  // Sends each of |keys| alone and expects a beep for it, and no change of
  // the screen after all of them.
  void ExpectOnlyBeeps(const std::vector<std::string>& keys) {
    const std::string before = session_.Screen();
    for (const std::string& key : keys) {
      const int bells = session_.BellCount();
      session_.SendKeys({key});
      EXPECT_TRUE(session_.WaitForBell(bells)) << key << " gave no beep";
    }
    ExpectScreenKept(session_, before);
  }

  TmuxSession session_;
};

TEST_F(SpineTest, StartScreenAndSelectionWrapBothWays) {
  ASSERT_NO_FATAL_FAILURE(
      StartShowing(kThreeTalks, Selecting("viewer /s %PWD%\\eins.pps")));
  ExpectGoldenSoon("start.txt");
  EXPECT_FALSE(session_.Cursor().visible);

  for (const WalkStep& step : kWalkRoundBothWays) {
    SCOPED_TRACE(std::string(step.key) + " to " + step.entry);
    session_.SendKeys({step.key});
    ExpectSoon(Selecting(step.entry));
  }
}

TEST_F(SpineTest, ConfirmationCancelsBeepsAndQuits) {
  ASSERT_NO_FATAL_FAILURE(
      StartShowing(kThreeTalks, Selecting("viewer /s %PWD%\\eins.pps")));
  ExpectOnlyBeeps({"a", "C-c", "Enter", "F1"});

  session_.SendKeys({"F5"});
  ExpectSoon(Confirming());
  ExpectGoldenSoon("confirm.txt");
  EXPECT_EQ(SgrBefore(session_.ScreenWithColours(), "Beenden?"), "\033[91m")
      << "Beenden? not in light red:\n"
      << session_.ScreenWithColours();
  session_.SendKeys({"F5"});
  ExpectSoon(Selecting("viewer /s %PWD%\\eins.pps"));

  // F5 and Esc act alike: each asks, and each cancels.
  const struct {
    const char* ask;
    const char* cancel;
  } kRounds[] = {{"F5", "Escape"}, {"Escape", "F5"}};
  for (const auto& round : kRounds) {
    SCOPED_TRACE(std::string(round.ask) + " then " + round.cancel);
    session_.SendKeys({round.ask});
    ExpectSoon(Confirming());
    session_.SendKeys({round.cancel});
    ExpectSoon(Selecting("viewer /s %PWD%\\eins.pps"));
  }

  // In the confirmation the select keys only beep and keep the selection.
  session_.SendKeys({"NPage"});
  ExpectSoon(Selecting("viewer /s %PWD%\\zwei.pps"));
  session_.SendKeys({"F5"});
  ExpectSoon(Confirming());
  ExpectOnlyBeeps({"NPage", "PPage", "x", "C-c"});
  session_.SendKeys({"Escape"});
  ExpectSoon(Selecting("viewer /s %PWD%\\zwei.pps"));

  session_.SendKeys({"F5"});
  ExpectSoon(Confirming());
  session_.SendText(".");
  ASSERT_TRUE(session_.WaitForExit());
  EXPECT_EQ(session_.ExitStatus(), 0);
  ExpectOneLineAndCursorBelow(session_, "Folienreihenschaltwerk beendet");
  EXPECT_FALSE(session_.SttyBefore().empty());
  EXPECT_EQ(session_.SttyAfter(), session_.SttyBefore());
}

// Raw key sequences as terminals of other families send them, and the lone
// Esc, which only the pause behind it tells from the start of a sequence.
TEST_F(SpineTest, KeySequencesOfOtherTerminals) {
  session_.SetEnvironment("TERM", "linux");
  ASSERT_NO_FATAL_FAILURE(
      StartShowing(kThreeTalks, Selecting("viewer /s %PWD%\\eins.pps")));
  const struct {
    const char* name;
    const char* bytes;
  } kQuitKeys[] = {
      {"F5 of xterm, VT220 and rxvt", "\033[15~"},
      {"F5 of the Linux console", "\033[[E"},
      {"lone Esc", "\033"},
  };
  for (const auto& key : kQuitKeys) {
    SCOPED_TRACE(key.name);
    session_.SendBytes(key.bytes);
    ExpectSoon(Confirming());
    session_.SendBytes("\033");
    ExpectSoon(Selecting("viewer /s %PWD%\\eins.pps"));
  }
  session_.SendBytes("\033[6~");
  ExpectSoon(Selecting("viewer /s %PWD%\\zwei.pps"));
  session_.SendBytes("\033[5~");
  ExpectSoon(Selecting("viewer /s %PWD%\\eins.pps"));
}

// An entry's control bytes are shown as their glyphs and never reach the
// terminal: the ESC of a colour sequence changes no colour.
TEST_F(SpineTest, EscapeSequenceInEntryShowsAsGlyphs) {
  ASSERT_NO_FATAL_FAILURE(StartShowing("a\033[31mb\r\n", Selecting("a←[31mb")));
  const std::vector<std::string> colours = session_.Colours();
  EXPECT_EQ(colours[10].substr(2, 76), std::string(76, '7'));
  EXPECT_EQ(colours[13].substr(25, 7), "eeeeeee") << "Beenden";
}

}  // namespace
