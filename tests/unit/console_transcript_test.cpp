// The console's transcript, which only a standard output that is no terminal
// receives: not kept for a terminal, whatever is written, and the bells
// counted for the renderer up to a bound however many keys beeped.
#include <gtest/gtest.h>

#include <string>

#include "core/console_model.h"
#include "tests/console_text.h"

namespace {

TEST(ConsoleTranscript, NotKeptForATerminal) {
  ConsoleModel console;
  console.transcript_kept = false;
  WriteLine(console, "Zeile\tmit Tab\a");
  WriteText(console, std::string(200, 'x'));
  TabTo(console, 34);
  WriteNumberLine(console, -3);
  WriteTeletype(console, "\r\nBericht\a\r\n");
  RingBell(console);
  EXPECT_EQ(console.transcript, "");
  EXPECT_EQ(console.transcript.capacity(), std::string().capacity());
  EXPECT_EQ(RowText(console, 1).substr(0, 5), "Zeile");
  EXPECT_EQ(console.bells, 3);
}

TEST(ConsoleTranscript, BellsCountedUpToABound) {
  ConsoleModel console;
  for (int key = 0; key < 100'000; ++key) RingBell(console);
  EXPECT_EQ(console.bells, kMaxBellsAtOnce);
  // A redirected output still gets every one.
  EXPECT_EQ(console.transcript, std::string(100'000, '\a'));
}

}  // namespace
