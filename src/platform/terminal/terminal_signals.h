// Giving the terminal back on every way out: the normal end, a fatal or terminating signal,
// std::terminate and exit(). What is needed for it is kept ready beforehand, so a signal
// handler only writes prepared bytes and sets the tty modes back, both async-signal-safe.
// The signals the program lives through (a resize, a stop and the continue after it) only
// mark what happened and wake the console's wait, which does the work.
#pragma once

#include <termios.h>
#include <string>

namespace sl::platform::terminal_restore {

// Installs the handlers: every signal whose usual action ends the program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, the crash signals, SIGUSR1, SIGALRM, SIGPIPE, the real-time signals ...;
// not SIGXFSZ, which the file system ignores) gives the terminal back and then takes its
// usual course, so the program still ends by that signal (a signal that was ignored stays
// ignored); SIGWINCH, SIGTSTP and SIGCONT each mark what happened and write a byte to
// `wakeFd` so a waiting poll wakes. A continue cancels a stop asked for and not yet made.
// Also std::set_terminate and (once per process) atexit.
void installHandlers(int wakeFd);
// Puts the handlers back as they were before installHandlers.
void removeHandlers();

// From now on every way out writes `leaveBytes` to `outFd` and sets `ttyFd` back to
// `original`.
void arm(int ttyFd, int outFd, const termios& original, const std::string& leaveBytes);
// The terminal has been given back the regular way; nothing more to do.
void disarm();
// Gives the terminal back now, once (async-signal-safe).
void restoreNow();

// True once after each change of the terminal's size.
[[nodiscard]] bool takeResized();
// True once after a job-control stop was asked for (SIGTSTP: Ctrl-Z in the shell's mode,
// kill -TSTP); the program has not stopped yet.
[[nodiscard]] bool takeStopRequest();
// True once after the program was continued (SIGCONT), from a stop of its own or not.
[[nodiscard]] bool takeContinued();
// Stops the program the way SIGTSTP stops it, and returns once it is continued. Returns at
// once where nothing could continue it (no shell with job control above it: the system
// then ignores the stop), and where a continue has come since the stop was asked for.
void stopAsAsked();

// The terminal has gone away (hang-up): give it back and end as a hang-up ends a program.
[[noreturn]] void endForHangUp();

}  // namespace sl::platform::terminal_restore
