// The keys: what the terminal sends, read through curses into the decoder and the type-ahead
// queue, and the waits for it.
#include "platform/terminal/terminal_console_impl.h"
#include "platform/terminal/terminal_signals.h"

#include <poll.h>
#include <algorithm>
#include <cerrno>

namespace sl::platform::detail {
namespace {

// How long a sequence that has begun may pause before it is taken as cut short.
constexpr int kSequenceGapMs = 40;

}  // namespace

bool TerminalConsole::drainWakePipe() {
  char buf[64];
  bool any = false;
  while (::read(wakeRead_.get(), buf, sizeof buf) > 0) any = true;
  return any;
}

// Reads one unit of input within `timeoutMs` (0: only what is there) into the decoder. A
// character code page 437 lacks is refused with a beep.
bool TerminalConsole::readOne(int timeoutMs, std::vector<KeyText>& out) {
  ::wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  const int r = ::wget_wch(stdscr, &ch);
  if (r == ERR) return false;
  const int refusedBefore = decoder_.refusedCount();
  decoder_.feed(r == KEY_CODE_YES ? TermInput::code(ch) : TermInput::ch(ch), out);
  if (decoder_.refusedCount() != refusedBefore) beep();
  return true;
}

// A sequence has begun: its remaining bytes come at once, or it was an Esc alone.
void TerminalConsole::readSequenceEnd(std::vector<KeyText>& out) {
  while (decoder_.midSequence()) {
    if (!readOne(kSequenceGapMs, out)) decoder_.pause(out);
  }
}

// Everything the terminal has for us now, decoded into the queue; the number of keys read.
int TerminalConsole::drainPending() {
  std::vector<KeyText> keys;
  while (readOne(0, keys)) readSequenceEnd(keys);
  deliver(keys);
  return static_cast<int>(keys.size());
}

void TerminalConsole::deliver(const std::vector<KeyText>& keys) {
  for (const KeyText& k : keys) queue_.deliver(k);
}

TerminalConsole::Woken TerminalConsole::block(std::int64_t timeoutMs) {
  std::array<pollfd, 2> fds{pollfd{kTty, POLLIN, 0}, pollfd{wakeRead_.get(), POLLIN, 0}};
  const int wait = timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, INT_MAX));
  const int r = ::poll(fds.data(), fds.size(), wait);
  if (r < 0) {
    if (errno != EINTR) terminal_restore::endForHangUp();
    afterSignals();
    return Woken::kOther;
  }
  if (fds[1].revents != 0) {
    drainWakePipe();
    afterSignals();
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) terminal_restore::endForHangUp();
  if ((fds[0].revents & POLLIN) != 0) return Woken::kInput;
  return r == 0 ? Woken::kTimeout : Woken::kOther;
}

std::optional<KeyText> TerminalConsole::takeKey() {
  drainPending();
  return queue_.take();
}

bool TerminalConsole::waitForKeyArrival(std::int64_t timeoutMs) {
  // Keys typed before the wait were already waiting: they do not end it. They are taken in
  // before the screen is painted, so a key that comes while the paint goes out (a user who
  // answers the moment the screen appears) arrives during the wait and ends it.
  drainPending();
  present();
  const std::int64_t deadline = timeoutMs >= 0 ? nowMs() + timeoutMs : -1;
  for (;;) {
    std::int64_t remaining = -1;
    if (deadline >= 0) {
      remaining = deadline - nowMs();
      if (remaining <= 0) return false;
    }
    if (block(remaining) == Woken::kInput && drainPending() > 0) return true;
  }
}

// The queue, or the terminal's own buffer, which is looked at without reading it: a paste
// left there by a typed line stays whole, not cut by the type-ahead limit.
bool TerminalConsole::keyWaiting() {
  if (!queue_.empty()) return true;
  pollfd p{kTty, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

KeyText TerminalConsole::readLineKey() {
  present();
  // What the terminal holds is not drained into the queue first: a typed line reads it as
  // it comes, so a paste is not cut by the type-ahead limit.
  return queue_.lineKey([this] { return nextKeyAsItComes(); });
}

// The next key from the terminal, one unit at a time, so the rest of a pasted line stays in
// the terminal's buffer; keys of the same unit after the first join the queue.
KeyText TerminalConsole::nextKeyAsItComes() {
  std::vector<KeyText> keys;
  while (keys.empty()) {
    if (readOne(0, keys)) {
      readSequenceEnd(keys);
      continue;
    }
    block(-1);
  }
  KeyText first = keys.front();
  keys.erase(keys.begin());
  deliver(keys);
  return first;
}

}  // namespace sl::platform::detail
