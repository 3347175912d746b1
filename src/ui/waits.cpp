// The key wait and the timed wait.
#include "ui/waits.h"

namespace sl::ui {

platform::KeyText keyWait(platform::Console& con) {
  for (;;) {
    if (auto k = con.takeKey()) return *k;
    con.waitForKeyArrival(-1);
  }
}

std::optional<platform::KeyText> timedWait(platform::Console& con, int seconds) {
  con.waitForKeyArrival(seconds > 0 ? static_cast<std::int64_t>(seconds) * 1000 : -1);
  return con.takeKey();
}

void discardPendingKey(platform::Console& con) { (void)con.takeKey(); }

void showScreenNow(platform::Console& con) { (void)con.waitForKeyArrival(0); }  // a key that comes stays queued

}  // namespace sl::ui
