// The error screens of the general error trap, one per error number.
#pragma once

#include "platform/screen/console.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sl::shell {

// A failure as the general error trap takes it: its error number, what its screen names (the
// damaged rate table file) and the reason line below the screen's own lines.
struct TrappedFailure {
  int number = 0;
  std::string detail;
  std::string reason;
};

// Runs `work` to its end; a failure on the way (an AppError at any depth, or memory running
// out: error 7) is caught and given back instead.
std::optional<TrappedFailure> trapFailure(const std::function<void()>& work);

// Clears, beeps, shows the screen for `errorNumber` and waits for any key; the caller then
// enters the main menu afresh. `detail` is what the screen names where it names something
// (the damaged rate table file); the other screens ignore it. A `reason` (CP437, one line of
// at most 78 columns) says what happened on a row of its own below the screen's lines.
void errorScreen(platform::Console& con, int errorNumber, std::string_view detail = {}, std::string_view reason = {});

// What the screen for `errorNumber` says happened, as one line of text (CP437, no line end),
// for where there is no screen: its messages in the order they stand, without the outer
// blanks of their colored bars and without the instruction to press a key or the general
// screen's request to report the error ("Disk Full", "Rate Table File MACRS.OVL Is Damaged",
// "OOPS ! Error #: 53").
std::string errorLine(int errorNumber, std::string_view detail = {});

}  // namespace sl::shell
