// The keys that a platform has read and the program has not yet taken.
// Every platform takes input from its terminal or console only while this
// queue is empty, so that a paste waits there rather than here.
#pragma once

#include <deque>

#include "core/text.h"

// Key strings, oldest first.
using KeyQueue = std::deque<Text>;

// Takes the oldest key of |keys|; the empty string when none waits.
Text TakeKey(KeyQueue& keys);
