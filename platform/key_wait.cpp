// The key wait of every platform: the platform layer polls and yields.
#include "platform/host/host_terminal.h"
#include "platform/terminal.h"

Text WaitForKey() {
  for (;;) {
    Text key = ReadKey();
    // A key in hand: the release that follows would wait for the next one.
    if (!key.empty()) return key;
    ReleaseTimeSlice();
  }
}
