// Another program run to its end without a shell: its argument list as given, its standard
// input from memory, its output and error text collected, and every wait bounded, so a program
// that hangs is ended instead of hanging the caller.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sl::platform {

struct [[nodiscard]] ChildRun {
  enum class End {
    kExited,       // `code` is its exit status
    kSignalled,    // `code` is the signal that ended it
    kTimedOut,     // still running at the limit: ended with SIGKILL
    kTooMuchText,  // wrote more than the caller takes: ended with SIGKILL
    kNotStarted,   // `code` is the errno of the failed start (ENOENT: no such program, EAGAIN: a process limit)
    kLost,         // it ended, but someone else took its exit status
  };
  End end = End::kNotStarted;
  int code = 0;
  std::string out;  // its standard output
  std::string err;  // its standard error, for messages
};

// Runs the program open as `program` (a descriptor, O_PATH will do: the very file that was
// checked is what runs, its name never looked up again) with argv (argv[0] the name it is
// given) and the caller's environment, in a session and process group of its own with the
// default signal handling. It gets descriptors 0 to 2 only: `input` as its standard input and
// two pipes; the terminal is not its to see (no descriptor of it, and no controlling
// terminal). A script is given one descriptor more, of itself, which its interpreter reads it
// by. What it wrote before the limit passed is read even when the caller was stopped past the
// limit meanwhile. Gives up after `limit`, or when its output and error text together would
// pass `maxOutput`. When it has ended, whatever it left running in its process group is ended
// too. SIGCHLD set to be ignored would have the system take the exit status, so it is set back
// to its default first.
ChildRun runChild(int program, const std::vector<std::string>& argv, std::string_view input,
                  std::chrono::milliseconds limit, std::size_t maxOutput = 64u << 20);

// The same for the program at the path argv[0] (no PATH search), opened first.
ChildRun runChild(const std::vector<std::string>& argv, std::string_view input, std::chrono::milliseconds limit,
                  std::size_t maxOutput = 64u << 20);

// Ends the process group of the program runChild is running now, if any. Async-signal-safe:
// for the handlers of the signals that end the program, so that no helper outlives it.
void endRunningChild() noexcept;

}  // namespace sl::platform
