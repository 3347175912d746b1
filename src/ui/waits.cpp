// The key wait and the timed wait.
#include "ui/waits.h"

namespace sl::ui {

platform::KeyText keyWait(platform::Console& con) {
  for (;;) {
    if (auto k = con.takeKey()) return *k;
    (void)con.waitForKeyArrival(-1);  // the next look at the queue tells
  }
}

std::optional<platform::KeyText> timedWait(platform::Console& con, int seconds) {
  // Whether a key ended the wait or the time did, the queue tells.
  (void)con.waitForKeyArrival(seconds > 0 ? static_cast<std::int64_t>(seconds) * 1000 : -1);
  return con.takeKey();
}

void noticeWait(platform::Console& con, int seconds) {
  if (con.keyWaiting()) return;  // typed ahead: the keys go on to the next prompt
  if (con.waitForKeyArrival(seconds > 0 ? static_cast<std::int64_t>(seconds) * 1000 : -1)) discardPendingKey(con);
}

void discardPendingKey(platform::Console& con) { (void)con.takeKey(); }  // dropped unread

void showScreenNow(platform::Console& con) { (void)con.waitForKeyArrival(0); }  // a key that comes stays queued

}  // namespace sl::ui
