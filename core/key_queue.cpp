/*
 * Moves the oldest key out before popping its slot.
 */
#include "core/key_queue.h"

#include <utility>

Text TakeKey(KeyQueue& keys) {
  if (keys.empty()) return {};
  Text key = std::move(keys.front());
  keys.pop_front();
  return key;
}
