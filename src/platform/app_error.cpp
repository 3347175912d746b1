// The error numbers printed for a test failure.
#include "platform/app_error.h"

#include <ostream>

namespace sl::platform {

void PrintTo(ErrorNumber number, std::ostream* out) { *out << numberOf(number); }

}  // namespace sl::platform
