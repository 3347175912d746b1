// In-memory console: the script runner and the virtual clock.
#include "platform/screen/memory_console.h"

namespace sl::platform {

MemoryConsole& MemoryConsole::type(std::string_view chars) {
  for (char c : chars) script_.push_back(KeyStep{charKey(c)});
  return *this;
}

MemoryConsole& MemoryConsole::key(const KeyText& keyText) {
  script_.push_back(KeyStep{keyText});
  return *this;
}

MemoryConsole& MemoryConsole::pass(std::int64_t ms) {
  script_.push_back(PassStep{ms});
  return *this;
}

MemoryConsole& MemoryConsole::typeAhead(std::string_view chars) {
  for (char c : chars) script_.push_back(AheadStep{charKey(c)});
  return *this;
}

MemoryConsole& MemoryConsole::check(std::function<void()> fn) {
  script_.push_back(CheckStep{std::move(fn)});
  return *this;
}

// The step leaves the script before its callback runs, so the callback may add steps itself. False
// means that the front step is of another kind or the script is empty.
bool MemoryConsole::runCheck() {
  if (script_.empty() || !std::holds_alternative<CheckStep>(script_.front())) return false;
  auto fn = std::move(std::get<CheckStep>(script_.front()).fn);
  script_.pop_front();
  fn();
  return true;
}

void MemoryConsole::deliverTypedAhead() {
  while (!script_.empty() && std::holds_alternative<AheadStep>(script_.front())) {
    queue_.deliver(std::get<AheadStep>(script_.front()).key);
    script_.pop_front();
  }
}

// Ordinary key steps stay in the script, so a program that only polls here never receives them.
std::optional<KeyText> MemoryConsole::takeKey() {
  deliverTypedAhead();
  return queue_.take();
}

// Keys typed ahead are waiting; a key of the script comes only when the program waits.
bool MemoryConsole::keyWaiting() {
  deliverTypedAhead();
  return !queue_.empty();
}

bool MemoryConsole::waitForKeyArrival(std::int64_t timeoutMs) {
  deliverTypedAhead();
  const bool limited = timeoutMs >= 0;
  const std::int64_t deadline = now_ + (limited ? timeoutMs : 0);
  for (;;) {
    // Tested before the script is looked at, so a timeout of 0 returns false even when the script
    // is empty.
    if (limited && now_ >= deadline) return false;
    if (runCheck()) continue;
    if (script_.empty()) throw ScriptExhausted();
    Step& step = script_.front();
    if (auto* k = std::get_if<KeyStep>(&step)) {
      queue_.deliver(k->key);
      script_.pop_front();
      return true;
    }
    if (auto* a = std::get_if<AheadStep>(&step)) {
      queue_.deliver(a->key);
      script_.pop_front();
      continue;
    }
    auto& p = std::get<PassStep>(step);
    // Only the part up to the deadline is used: a 200 ms wait that meets a 500 ms pass at time 0
    // stops the clock at 200 and leaves 300 ms for the next wait. A pass ending exactly on the
    // deadline is a timeout too.
    if (limited && now_ + p.ms >= deadline) {
      p.ms -= deadline - now_;
      now_ = deadline;
      if (p.ms == 0) script_.pop_front();
      return false;
    }
    now_ += p.ms;
    script_.pop_front();
  }
}

KeyText MemoryConsole::readLineKey() {
  deliverTypedAhead();
  return queue_.lineKey([this] {
    // The next key of the script as it comes.
    for (;;) {
      if (runCheck()) continue;
      if (script_.empty()) throw ScriptExhausted();
      Step step = std::move(script_.front());
      script_.pop_front();
      if (auto* k = std::get_if<KeyStep>(&step)) return k->key;
      if (auto* a = std::get_if<AheadStep>(&step)) return a->key;
      // Checks are handled above, so only a pass is left here; it elapses whole because a typed
      // line has no timeout.
      now_ += std::get<PassStep>(step).ms;
    }
  });
}

}  // namespace sl::platform
