"""The program on a terminal of this script's own: a pseudo-terminal it holds, which honours
xterm's window-size control (CSI 8 ; rows ; cols t) by resizing itself at once, or ignores
it, and answers the questions for its size (CSI 18 t) and its device attributes (CSI c) as
xterm does, at once or only later, or not at all. It walks the program from the title screen
through the main menu to the exit and checks what was asked for and given back; tmux, which
ignores the control, cannot show that.

    python3 grow_terminal.py PROGRAM WORKDIR

Prints one line per case and exits 1 when one fails. bench/vt_screen.py reads the screen of
TERM=xterm-256color.
"""

import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.join(os.environ.get("SL_SOURCE_DIR", "."), "bench"))
from vt_screen import Screen  # noqa: E402

SIZE_CONTROL = re.compile(rb"\x1b\[8;(\d+);(\d+)t")
# What the terminal acts on, in the order the program wrote it: the size control, the size
# question and the device attributes question.
CONTROLS = re.compile(rb"\x1b\[8;(\d+);(\d+)t|\x1b\[18t|\x1b\[0?c")
ATTRIBUTES = b"\x1b[?62;22c"
# The numbers of poll and ppoll as /proc/PID/syscall shows them (x86-64: 7 and 271; arm64 has
# only ppoll, 73).
POLL_CALLS = {"7", "271"} if os.uname().machine == "x86_64" else {"73"}
TIMEOUT_S = 10.0


class Fail(Exception):
    pass


class Terminal:
    def __init__(self, program, cwd, cols, rows, honours, term, answers="now"):
        self.honours = honours
        self.answers = answers  # "now", "later" (held until answer_now) or None
        self.held = []
        self.answered = 0
        self.rows, self.cols = rows, cols
        self.out = b""
        self.notice_seen = False
        self.screen = Screen(rows, cols)
        self.emulate = term.startswith("xterm")  # what the screen emulation knows
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
                os.chdir(cwd)
                env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8"}
                # A sanitized build reports as scripts/sanitize.sh asks it to.
                env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
                os.execve(program, [program], env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.status = None

    def resize(self, cols, rows):
        """The terminal takes the new size; the program paints all of it again."""
        self.rows, self.cols = rows, cols
        self.screen = Screen(rows, cols)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def read(self, timeout):
        """What comes within `timeout` seconds; False once the program has closed it."""
        r, _, _ = select.select([self.fd], [], [], timeout)
        if not r:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        seen = len(self.out)
        self.out += data
        if self.emulate:
            self.screen.feed(data)
        for m in CONTROLS.finditer(self.out, max(0, seen - 16)):
            if m.end() <= seen:
                continue
            if m.group(1) is not None:
                if self.honours:
                    self.resize(int(m.group(2)), int(m.group(1)))
            elif self.answers:
                # The size as it stands when the question comes, after any resize before it.
                answer = f"\x1b[8;{self.rows};{self.cols}t".encode() if m.group(0) == b"\x1b[18t" else ATTRIBUTES
                if self.answers == "now":
                    self.send(answer)
                    self.answered += 1
                else:
                    self.held.append(answer)
        self.notice_seen = self.notice_seen or self.screen.contains("needs a terminal of 80 x 25")
        return True

    def wait_text(self, text):
        deadline = time.monotonic() + TIMEOUT_S
        while not self.screen.contains(text):
            if time.monotonic() > deadline or not self.read(0.05):
                raise Fail(f"waited for {text!r}; the screen:\n" + self.dump())

    def wait_bytes(self, text):
        """For a terminal type the screen emulation does not know: the bytes alone."""
        deadline = time.monotonic() + TIMEOUT_S
        while text not in self.out:
            if time.monotonic() > deadline or not self.read(0.05):
                raise Fail(f"waited for {text!r} in the output")

    def wait_in_poll(self):
        """Until the program sleeps in its wait for a key: a key that came before the title
        screen's wait began would not end that wait. That wait polls two descriptors (the
        terminal and the program's wake-up pipe); the wait for the terminal to grow polls one,
        and a sleep on anything else (a write, the sanitizer's own locks) is no wait for a key."""
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            try:
                with open(f"/proc/{self.pid}/syscall") as f:
                    call = f.read().split()
            except OSError:
                return
            if len(call) > 2 and call[0] in POLL_CALLS and int(call[2], 16) == 2:
                return
            self.read(0.01)
        raise Fail("the program never waited for a key")

    def send(self, keys):
        os.write(self.fd, keys)

    def answer_now(self):
        """The answers held back so far, as a terminal on a slow line would send them."""
        for answer in self.held:
            self.send(answer)
            self.answered += 1
        self.held = []

    def finish(self):
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline and self.read(0.05):
            pass
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
                break
            time.sleep(0.02)
        os.close(self.fd)
        if self.status is None:
            raise Fail(f"the program did not end within {TIMEOUT_S} s; the screen:\n" + self.dump())

    def dump(self):
        return "\n".join(self.screen.row_text(r) for r in range(1, self.screen.rows + 1))

    def controls(self):
        return [(int(m.group(1)), int(m.group(2))) for m in SIZE_CONTROL.finditer(self.out)]


def session(program, cwd, cols, rows, honours, resize_to=None, term="xterm-256color", killed=False, answers="now"):
    """Title screen, main menu, exit (or SIGTERM there); optionally resized by hand on the
    main menu. A terminal that does not grow is made 81 x 26 by hand at the notice, and the
    title screen must then still wait for its key: no answer of the terminal ended that
    wait. Answers held back come once the program waits at the title screen, and again at
    the first typed line, which must hold only the keys typed."""
    t = Terminal(program, cwd, cols, rows, honours, term, answers)
    grows = honours and term.startswith("xterm")
    try:
        if not term.startswith("xterm"):
            t.wait_bytes(b"needs a terminal of 80 x 25")
        elif grows or (rows >= 25 and cols >= 80):
            t.wait_text("Press Any Key to Begin")
        else:
            t.wait_text("needs a terminal of 80 x 25")
            t.wait_in_poll()
            t.resize(81, 26)  # not the size asked for, so none is given back
            t.wait_text("Press Any Key to Begin")
        t.wait_in_poll()
        if answers == "later":
            t.answer_now()
            t.read(0.05)
            t.wait_in_poll()
            if not t.screen.contains("Press Any Key to Begin"):
                raise Fail("an answer of the terminal ended the title screen's wait:\n" + t.dump())
        t.send(b"\r")
        if answers == "later":
            t.wait_text("M A I N    M E N U")
            t.send(b"2")
            t.wait_text("File Name:")
            t.wait_in_poll()
            t.held = [f"\x1b[8;{t.rows};{t.cols}t".encode(), ATTRIBUTES]
            t.answer_now()
            t.send(b"ab")
            t.wait_text("File Name:  ab")
            t.wait_in_poll()
            row = next(r for r in range(1, t.screen.rows + 1) if "File Name:" in t.screen.row_text(r))
            expect("the typed line after the late answers", t.screen.row_text(row).strip(), "File Name:  ab")
            t.send(b"\x08\x08m\r")
            t.wait_text("M A I N    M E N U")
        if resize_to:
            t.wait_text("M A I N    M E N U")
            t.resize(*resize_to)
            t.wait_text("M A I N    M E N U")
        if killed:
            t.wait_text("M A I N    M E N U")
            os.kill(t.pid, 15)
        else:
            t.send(b"5")
            t.send(b"y")
        t.finish()
    except Exception:
        if t.status is None:
            os.kill(t.pid, 9)
            os.waitpid(t.pid, 0)
        raise
    if killed:
        if not os.WIFSIGNALED(t.status) or os.WTERMSIG(t.status) != 15:
            raise Fail(f"the program ended with status {t.status}, not by SIGTERM")
    elif not os.WIFEXITED(t.status) or os.WEXITSTATUS(t.status) != 0:
        raise Fail(f"the program ended with status {t.status}")
    return t


def keys_while_it_grows(program, cwd):
    """An 80 x 24 terminal that grows and holds its answers back: once both questions have
    come, `x` is typed, then the answers are sent. The title screen takes the `x`, so a `4`
    typed at the title screen reaches the main menu and opens the Files menu."""
    t = Terminal(program, cwd, 80, 24, True, "xterm-256color", answers="later")
    try:
        deadline = time.monotonic() + TIMEOUT_S
        while len(t.held) < 2:
            if time.monotonic() > deadline or not t.read(0.05):
                raise Fail(f"the two questions did not come; the output: {t.out!r}")
        t.send(b"x")
        t.answer_now()
        t.wait_in_poll()
        t.send(b"4")
        t.wait_text("F I L E S")
        t.send(b"5")
        t.wait_text("M A I N    M E N U")
        t.send(b"5")
        t.send(b"y")
        t.finish()
    except Exception:
        if t.status is None:
            os.kill(t.pid, 9)
            os.waitpid(t.pid, 0)
        raise
    if not os.WIFEXITED(t.status) or os.WEXITSTATUS(t.status) != 0:
        raise Fail(f"the program ended with status {t.status}")
    return t


def expect(what, got, want):
    if got != want:
        raise Fail(f"{what}: expected {want!r}, got {got!r}")


def main():
    program, cwd = os.path.abspath(sys.argv[1]), sys.argv[2]
    cases = []

    def case(fn):
        cases.append(fn)
        return fn

    @case
    def an_80x24_terminal_that_grows():
        t = session(program, cwd, 80, 24, honours=True)
        expect("the size controls (asked, then given back)", t.controls(), [(25, 80), (24, 80)])
        # Asked before anything is painted, the two questions straight after the request.
        # (Whether the notice flashes up first depends on how soon the terminal grows, which no
        # test times.)
        first_clear = t.out.find(b"\x1b[2J")
        expect("asked before the first clear", t.out.find(b"\x1b[8;25;80t") < first_clear, True)
        expect("the questions after the request", t.out.find(b"\x1b[8;25;80t\x1b[18t\x1b[c"), t.out.find(b"\x1b[8;25;80t"))
        expect("the questions answered", t.answered, 2)
        leave = t.out.rfind(b"\x1b[?1049l")
        expect("the size given back after leaving the alternate screen", t.out.rfind(b"\x1b[8;24;80t") > leave, True)

    @case
    def killed_it_gives_the_size_back_too():
        t = session(program, cwd, 80, 24, honours=True, killed=True)
        expect("the size controls (asked, then given back)", t.controls(), [(25, 80), (24, 80)])

    @case
    def a_terminal_short_and_wide_keeps_its_width():
        t = session(program, cwd, 100, 20, honours=True)
        expect("the size controls", t.controls(), [(25, 100), (20, 100)])

    @case
    def a_terminal_that_answers_but_does_not_grow_shows_the_notice():
        t = session(program, cwd, 80, 24, honours=False)
        expect("the size controls (asked once, nothing given back)", t.controls(), [(25, 80)])
        expect("the questions answered", t.answered, 2)
        expect("the notice shown", t.notice_seen, True)

    @case
    def a_terminal_that_answers_nothing_shows_the_notice():
        t = session(program, cwd, 80, 24, honours=False, answers=None)
        expect("the size controls (asked once, nothing given back)", t.controls(), [(25, 80)])
        expect("the notice shown", t.notice_seen, True)

    @case
    def answers_that_come_late_are_no_keys():
        t = session(program, cwd, 80, 24, honours=True, answers="later")
        expect("the size controls (asked, then given back)", t.controls(), [(25, 80), (24, 80)])
        expect("the answers sent", t.answered, 4)

    @case
    def a_key_typed_while_it_grows_is_kept():
        t = keys_while_it_grows(program, cwd)
        expect("the size controls (asked, then given back)", t.controls(), [(25, 80), (24, 80)])

    @case
    def resized_by_hand_afterwards_keeps_the_new_size():
        t = session(program, cwd, 80, 24, honours=True, resize_to=(90, 30))
        expect("the size controls (asked, nothing given back)", t.controls(), [(25, 80)])

    @case
    def a_multiplexer_is_never_asked():
        t = session(program, cwd, 80, 24, honours=True, term="tmux-256color")
        expect("the size controls", t.controls(), [])

    @case
    def a_terminal_large_enough_is_never_asked():
        t = session(program, cwd, 80, 25, honours=True)
        expect("the size controls", t.controls(), [])

    failed = 0
    for fn in cases:
        try:
            fn()
            print(f"ok   {fn.__name__}")
        except Fail as e:
            failed += 1
            print(f"FAIL {fn.__name__}: {e}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
