// The key wait and the timed wait every screen reads its keys through.
#pragma once

#include "platform/screen/console.h"

#include <optional>

namespace sl::ui {

// Polls until a key text is available and takes it (oldest first); nothing is echoed.
[[nodiscard]] platform::KeyText keyWait(platform::Console& con);

// Waits until `seconds` have passed or a key is pressed during the wait (keys already
// waiting do not end it; 0 means no time limit), then takes the oldest waiting key, if any.
[[nodiscard]] std::optional<platform::KeyText> timedWait(platform::Console& con, int seconds);

// The wait of a line that says why something failed or was refused and then goes by itself.
// Keys already waiting when it is shown were typed ahead for what comes next: they skip the
// wait and stay for the next prompt. Otherwise it lasts `seconds` (0: no time limit) or until
// a key, and that key, pressed to dismiss the line, is dropped.
void noticeWait(platform::Console& con, int seconds);

// Takes and drops the oldest waiting key, if there is one.
void discardPendingKey(platform::Console& con);

// Shows the screen as it stands now, without waiting: before work that may take a moment
// (the print system's answers), so the user sees where the program is.
void showScreenNow(platform::Console& con);

}  // namespace sl::ui
