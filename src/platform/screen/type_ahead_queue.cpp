// The keyboard buffer.
#include "platform/screen/type_ahead_queue.h"

namespace sl::platform {

void TypeAheadQueue::deliver(const KeyText& key) {
  if (keys_.size() >= static_cast<std::size_t>(kLimit)) {
    lost_();  // the buffer is full: the key is lost, as on the PC
    return;
  }
  keys_.push_back(key);
}

std::optional<KeyText> TypeAheadQueue::take() {
  if (keys_.empty()) return std::nullopt;
  KeyText k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

KeyText TypeAheadQueue::lineKey(const std::function<KeyText()>& asItComes) {
  if (auto waiting = take()) return *waiting;
  return asItComes();
}

}  // namespace sl::platform
