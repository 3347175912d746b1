// Running a screen or the whole program on a MemoryConsole's key script until it returns or
// waits for a key after the script has run out.
#pragma once

#include "platform/screen/memory_console.h"

namespace sl::testing {

// True when `run` returned, false when it waited for a key after the script had run out.
template <class Run>
[[nodiscard]] bool runsToEnd(Run&& run) {
  try {
    run();
    return true;
  } catch (const platform::ScriptExhausted&) {
    return false;
  }
}

}  // namespace sl::testing
