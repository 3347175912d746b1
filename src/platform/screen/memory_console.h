// In-memory console for tests: scripted keys, a virtual clock that moves only while the
// program waits, and a beep counter. A wait after the script has run out throws
// ScriptExhausted, so a test stops exactly where the program waits next.
#pragma once

#include "platform/screen/console.h"
#include "platform/screen/type_ahead_queue.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace sl::platform {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waited for a key after the script ran out") {}
};

class MemoryConsole : public Console {
 public:
  // Each character is one key, arriving one at a time whenever the program waits.
  MemoryConsole& type(std::string_view chars);
  // One key text, for example specialKey(scan::kF1) or "\r".
  MemoryConsole& key(const KeyText& keyText);
  MemoryConsole& enter() { return key("\r"); }
  // That many milliseconds pass without a key.
  MemoryConsole& pass(std::int64_t ms);
  MemoryConsole& passSeconds(std::int64_t s) { return pass(s * 1000); }
  // Keys typed while the program is busy: they are already waiting at the next wait or
  // key check (subject to the 15-key limit, beyond which each is dropped with a beep).
  MemoryConsole& typeAhead(std::string_view chars);
  // Runs `fn` when the program next waits for the script at this point (the keys before it
  // used up), so a test can look at the screen exactly there and then go on.
  MemoryConsole& check(std::function<void()> fn);

  // Console
  CellScreen& screen() override { return screen_; }
  [[nodiscard]] std::optional<KeyText> takeKey() override;
  [[nodiscard]] bool waitForKeyArrival(std::int64_t timeoutMs) override;
  [[nodiscard]] bool keyWaiting() override;
  [[nodiscard]] KeyText readLineKey() override;
  std::int64_t nowMs() override { return now_; }
  void beep() override { ++beeps_; }

  const CellScreen& screen() const { return screen_; }
  int beepCount() const { return beeps_; }
  std::size_t waitingKeyCount() const { return queue_.size(); }
  std::size_t scriptStepsLeft() const { return script_.size(); }

 private:
  struct KeyStep {
    KeyText key;
  };
  struct PassStep {
    std::int64_t ms;
  };
  struct AheadStep {
    KeyText key;
  };
  struct CheckStep {
    std::function<void()> fn;
  };
  using Step = std::variant<KeyStep, PassStep, AheadStep, CheckStep>;

  bool runCheck();
  // The keys typed ahead at the front of the script were typed while the program was busy:
  // they have arrived before it looks at the keyboard again.
  void deliverTypedAhead();

  CellScreen screen_;
  std::deque<Step> script_;
  std::int64_t now_ = 0;
  int beeps_ = 0;
  TypeAheadQueue queue_{[this] { ++beeps_; }};
};

}  // namespace sl::platform
