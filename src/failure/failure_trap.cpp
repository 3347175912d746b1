// The failure trap.
#include "failure/failure_trap.h"

#include "platform/app_error.h"

#include <new>

namespace sl::failure {

// Exceptions of any other type, such as the one an empty `work` throws, pass through to the
// caller.
std::optional<TrappedFailure> trapFailure(const std::function<void()>& work) {
  try {
    work();
    return std::nullopt;
  } catch (const platform::AppError& e) {
    return TrappedFailure{e.number(), e.detail(), e.reason()};
  } catch (const std::bad_alloc&) {
    // With an empty detail, errorLine falls back to the general cause of error 7.
    return TrappedFailure{platform::err::kOutOfMemory, {}, {}};
  }
}

}  // namespace sl::failure
