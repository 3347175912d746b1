"""Runs a full-screen program under a pseudo-terminal of 80 x 25 that this process holds:
keys go in, every byte that comes out is kept with its arrival time and fed to a vt_screen
emulator, so a caller can split the output at the points it drives. Asked to, it answers the
questions a terminal answers (its size, CSI 18 t, and its device attributes, CSI c) as soon as
it reads them, as xterm does; it never grows."""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import termios
import time

from vt_screen import COLS, ROWS, Screen

QUIET_S = 0.25  # no output for this long: the program is waiting for a key
QUESTIONS = re.compile(rb"\x1b\[18t|\x1b\[0?c")
ATTRIBUTES = b"\x1b[?62;22c"


class Timeout(Exception):
    pass


class PtyProgram:
    def __init__(self, argv, cwd, env_extra=None, rows=ROWS, cols=COLS, emulate=True, answers=False):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", "/tmp"),
            "TERM": "xterm-256color",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        env.update(env_extra or {})
        self.screen = Screen(rows, cols)
        self.emulate = emulate  # False: only keep the bytes (and their times), feed nothing
        self.answers = answers
        self.rows, self.cols = rows, cols
        self._tail = b""  # the end of the output read before, where a question may begin
        self.log = []  # (seconds since start, bytes)
        self.rusage = None
        self.status = None
        self.started = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:  # the child: the terminal's size first, then the program
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self._mark = 0  # bytes of output up to the last split

    # ------------------------------------------------------------------ output
    def _read(self, timeout):
        """Reads what is there within `timeout` seconds; False at the end of output."""
        r, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not r:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: the program has gone and the terminal closed
            return False
        if not data:
            return False
        self.log.append((time.monotonic() - self.started, data))
        if self.answers:
            seen = self._tail + data
            for m in QUESTIONS.finditer(seen):
                if m.end() > len(self._tail):
                    answer = f"\x1b[8;{self.rows};{self.cols}t".encode() if m.group(0) == b"\x1b[18t" else ATTRIBUTES
                    os.write(self.fd, answer)
            self._tail = seen[-8:]
        if self.emulate:
            self.screen.feed(data)
        return True

    def wait(self, until=None, quiet=QUIET_S, timeout=20.0):
        """Reads until `until(screen)` holds (when given) and then no byte came for `quiet`
        seconds."""
        deadline = time.monotonic() + timeout
        last = time.monotonic()
        count = len(self.log)
        while True:
            now = time.monotonic()
            if now > deadline:
                raise Timeout(f"no quiet screen within {timeout} s; the screen:\n" + self.dump())
            alive = self._read(min(0.05, quiet))
            if len(self.log) != count:
                count, last = len(self.log), time.monotonic()
            if not alive:
                return
            if (until is None or until(self.screen)) and time.monotonic() - last >= quiet:
                return

    def wait_text(self, text, **kw):
        self.wait(until=lambda s: s.contains(text), **kw)

    def output(self):
        return b"".join(d for _, d in self.log)

    # ------------------------------------------------------------------ input
    def send(self, keys):
        os.write(self.fd, keys.encode("latin-1") if isinstance(keys, str) else keys)

    def type_slowly(self, text, gap=0.02):
        for ch in text:
            self.send(ch)
            time.sleep(gap)

    # ------------------------------------------------------------------ the end
    def finish(self, timeout=10.0):
        """Reads the rest of the output and reaps the program; its status and rusage stay."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self._read(0.05):
                break
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.status, self.rusage = status, rusage
                break
        if self.status is None:
            try:
                pid, status, rusage = os.wait4(self.pid, 0 if time.monotonic() < deadline else os.WNOHANG)
                if pid:
                    self.status, self.rusage = status, rusage
            except ChildProcessError:
                pass
        os.close(self.fd)
        return self.status

    def kill(self):
        """Ends the program this object started (by its own process id) and reaps it."""
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            _, self.status, self.rusage = os.wait4(self.pid, 0)
        except ChildProcessError:
            pass
        try:
            os.close(self.fd)
        except OSError:
            pass

    def dump(self):
        return "\n".join(self.screen.row_text(r) for r in range(1, self.screen.rows + 1))
