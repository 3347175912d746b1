// The keyboard buffer both consoles share: the keys that have arrived and wait to be read,
// oldest first, at most 15 of them, and the order in which the program takes them.
#pragma once

#include "platform/screen/key.h"

#include <deque>
#include <functional>
#include <optional>

namespace sl::platform {

class TypeAheadQueue {
 public:
  // The PC's keyboard buffer held 15 keys; a key that comes while 15 wait is dropped with a beep.
  static constexpr int kLimit = 15;

  // `lost` sounds the beep of a key that found the buffer full.
  explicit TypeAheadQueue(std::function<void()> lost) : lost_(std::move(lost)) {}

  // A key has arrived: it waits behind the others, or is lost with a beep when 15 wait.
  void deliver(const KeyText& key);

  // The oldest waiting key, or nothing.
  [[nodiscard]] std::optional<KeyText> take();

  // The next key of a typed line: the oldest waiting key, else `asItComes()`, the console's
  // next key as it arrives. That key never joins the queue, so a typed line takes a paste
  // longer than the buffer whole.
  KeyText lineKey(const std::function<KeyText()>& asItComes);

  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }

 private:
  std::function<void()> lost_;
  std::deque<KeyText> keys_;
};

}  // namespace sl::platform
