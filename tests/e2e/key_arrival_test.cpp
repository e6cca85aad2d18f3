// Keys as a terminal multiplexer delivers them: tmux holds an Esc for its
// escape-time and, when the next key comes meanwhile, sends both at once as
// ESC ESC [ 6 ~. The speaker pressed two keys, and both must act.
#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

const std::vector<std::string> kThreeEntries = {"eins", "zwei", "drei"};

// Esc cancels the question and Page Down selects the next entry; Alt with
// the full stop, merged the same way, is no key and confirms nothing.
TEST(KeyArrivalTest, EscMergedWithTheNextKeyActsOnBoth) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  ASSERT_TRUE(session.Start());
  ExpectStatusSoon(session, "eins");
  session.SendKeys({"F5"});
  ExpectStatusSoon(session, "Beenden?");
  session.SendBytes("\033\033[6~");
  ExpectStatusSoon(session, "zwei");

  session.SendKeys({"F5"});
  ExpectStatusSoon(session, "Beenden?");
  const std::string asking = session.Screen();
  session.SendBytes("\033.");
  ExpectScreenKept(session, asking);
  session.SendBytes("\033\033[15~");  // Esc and F5: cancelled and asked again
  session.SendText(".");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// The program in a tmux with tmux's own settings (its escape-time is half
// a second), inside the test's terminal: Esc to cancel "Beenden?" followed
// at once by Page Down.
TEST(KeyArrivalTest, TmuxWithItsDefaultEscapeTime) {
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
  // Only the status line goes, so that the pane has the whole 80x25.
  session.WriteFile("tmux.conf", "set -g status off\n");
  const std::string socket =
      (session.TempDirectory().parent_path() / "inner-tmux").string();
  // The inner server lives on its own: it must not outlast the test.
  struct InnerServer {
    std::string socket;
    ~InnerServer() {
      const std::string kill =
          "tmux -S '" + socket + "' kill-server 2>/dev/null";
      [[maybe_unused]] const int status = std::system(kill.c_str());
    }
  } inner{socket};
  ASSERT_TRUE(session.Start("tmux -S '" + socket +
                            "' -f tmux.conf new-session \"$FOLIENREIHE\""));
  ExpectStatusSoon(session, "eins");

  session.SendKeys({"F5"});
  ExpectStatusSoon(session, "Beenden?");
  session.SendKeys({"Escape", "NPage"});
  ExpectStatusSoon(session, "zwei");

  // A lone Esc still asks, once tmux has waited for what might follow it.
  session.SendKeys({"Escape"});
  ExpectStatusSoon(session, "Beenden?");
  session.SendText(".");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

}  // namespace
