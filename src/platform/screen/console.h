// The console every screen sees: the cell screen, the keyboard queue, the clock and the beep.
// Two backends implement it: the real terminal and an in-memory one for tests.
#pragma once

#include "platform/screen/cell_screen.h"
#include "platform/screen/key.h"

#include <cstdint>
#include <optional>

namespace sl::platform {

class Console {
 public:
  virtual ~Console() = default;

  virtual CellScreen& screen() = 0;

  // The oldest waiting key, or nothing; never blocks. Keys typed while the program was busy
  // are waiting here, oldest first (each console keeps them in a TypeAheadQueue).
  [[nodiscard]] virtual std::optional<KeyText> takeKey() = 0;

  // Shows the screen, then blocks until a key arrives or `timeoutMs` has passed (negative:
  // no limit). Keys that were already waiting do not end it. The arriving key joins the
  // queue; true when one arrived. Waits go through here so tests can move virtual time.
  [[nodiscard]] virtual bool waitForKeyArrival(std::int64_t timeoutMs) = 0;

  // True when a key is waiting: in the queue, or typed and not yet read (a typed line leaves
  // the rest of a paste where it came from). Takes nothing and never blocks.
  [[nodiscard]] virtual bool keyWaiting() = 0;

  // The next key of a typed line: the oldest waiting key, else the next key as it comes.
  // A typed line takes its keys as they arrive, so pasted text is never cut by the
  // type-ahead limit. Shows the screen before it blocks.
  [[nodiscard]] virtual KeyText readLineKey() = 0;

  // Milliseconds on the console's clock (virtual in tests).
  virtual std::int64_t nowMs() = 0;

  virtual void beep() = 0;
};

}  // namespace sl::platform
