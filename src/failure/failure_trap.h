// The failure trap: work run to its end, or the failure that stopped it.
#pragma once

#include "platform/app_error.h"

#include <functional>
#include <optional>
#include <string>

namespace sl::failure {

// A failure as the trap takes it: its error number, what its words name (the damaged rate
// table file) and the reason line that says what happened (CP437).
struct TrappedFailure {
  platform::ErrorNumber number;
  std::string detail;
  std::string reason;
};

// Runs `work` to its end; a failure on the way (an AppError at any depth, or memory running
// out: error 7) is caught and given back instead. The main menu shows it on its error screen,
// a command as one line.
[[nodiscard]] std::optional<TrappedFailure> trapFailure(const std::function<void()>& work);

}  // namespace sl::failure
