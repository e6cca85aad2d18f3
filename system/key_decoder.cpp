// Placeholder: being written.
#include "system/key_decoder.h"
#include <cstdlib>
void FeedBytes(KeyDecoder&, std::string_view, std::deque<Text>&) {}
// On false, FeedKeys sets no escape deadline and FinishKeysTypedMeanwhile skips its wait.
bool AwaitsTimeout(const KeyDecoder&) { return false; }
void ExpireTimeout(KeyDecoder&, std::deque<Text>&) {}
