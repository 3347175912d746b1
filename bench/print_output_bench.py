"""The way of a print out of the program, timed, beside CUPS's own text-to-PDF path.

1. The real program under an 80 x 25 pseudo-terminal prints the worksheet AREA1 (bought in
   1987: MACRS.OVL, no questions) again and again; each time from the key at the printer
   prompt to the Reports menu drawn again: with no scheduler (NAME.PRN and NAME.PDF written, no
   job), and with a raw default queue of a private CUPS scheduler whose line printer is a
   listener of this script (root only; the row is left out otherwise).
2. The PDF side by side with `cupsfilter -m application/pdf` on the same one-worksheet
   NAME.PRN: pages, whether pdftotext reads the text back, size, and the time of a whole run
   of each (studyledger-pdf, the program's PDF helper, and cupsfilter), process start to exit.

    python3 bench/print_output_bench.py BUILD_DIR SOURCE_DIR [--runs N] [--json FILE]
"""

import argparse
import json
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pty_driver import PtyProgram  # noqa: E402

TITLE = "Studyledger Deduction Worksheet for AREA1"
CUPSFILTER = "/usr/sbin/cupsfilter"


def write_area1(folder, source):
    """AREA1: 250 of 2,000 square feet, bought July 1987, as the hand-written stream has it."""
    reals = [250, 2000]
    rest = [8000, 1600, 800, 500000, 600000, 1200, 400, 2500, 20000, 90000, 0, 0, 0, 0, 400, 300]
    data = struct.pack("<2f", *reals) + b"071587" + struct.pack("<16f", *rest)
    with open(os.path.join(folder, "AREA1.TXW"), "wb") as f:
        f.write(data)
    shutil.copy(os.path.join(source, "tables", "MACRS.OVL"), folder)


def ms(seconds):
    return round(seconds * 1000, 2)


class LinePrinter:
    """A printer on a TCP socket of 127.0.0.1: counts the whole connections it was sent."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.sock.settimeout(0.2)
        self.port = self.sock.getsockname()[1]
        self.prints = []
        self.stopping = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while not self.stopping:
            try:
                conn, _ = self.sock.accept()
            except socket.timeout:
                continue
            data = b""
            conn.settimeout(20)
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                data += chunk
            conn.close()
            self.prints.append(data)

    def stop(self):
        self.stopping = True
        self.thread.join()
        self.sock.close()


class Scheduler:
    """A private cupsd (the tests' configuration), ended by its own process id."""

    def __init__(self, source):
        self.dir = tempfile.mkdtemp(prefix="sl-bench-cups.")
        os.chmod(self.dir, 0o755)
        for sub in ("etc", "spool", "cache", "log", "run", "state", "out"):
            os.mkdir(os.path.join(self.dir, sub))
        os.chmod(os.path.join(self.dir, "out"), 0o777)
        for name in ("cupsd.conf", "cups-files.conf"):
            with open(os.path.join(source, "tests", "cups", name + ".in")) as f:
                text = f.read().replace("@DIR@", self.dir)
            with open(os.path.join(self.dir, "etc", name), "w") as f:
                f.write(text)
        self.env = dict(os.environ, CUPS_SERVER=os.path.join(self.dir, "run", "cups.sock"),
                        CUPS_SERVERROOT=os.path.join(self.dir, "etc"), HOME=self.dir)
        self.env.pop("LPDEST", None)
        self.env.pop("PRINTER", None)
        self.proc = subprocess.Popen(
            ["/usr/sbin/cupsd", "-f", "-c", os.path.join(self.dir, "etc", "cupsd.conf"), "-s",
             os.path.join(self.dir, "etc", "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 10
        while subprocess.run(["lpstat", "-r"], env=self.env, capture_output=True, text=True).stdout.strip() != \
                "scheduler is running":
            if time.monotonic() > deadline or self.proc.poll() is not None:
                self.stop()
                raise RuntimeError("the private cupsd did not come up")
            time.sleep(0.02)

    def admin(self, *argv):
        subprocess.run(list(argv), env=self.env, check=True, capture_output=True)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def prompt_to_menu(program, folder, env, runs):
    """Times each print from the printer key to the Reports menu drawn again; the prompt's
    line on where the print goes comes with it."""
    p = PtyProgram([program], folder, env_extra=env)
    try:
        p.wait_text("Press Any Key to Begin")
        p.send(" ")
        p.wait_text("M A I N")
        p.send("1")
        p.wait_text("File Name:")
        p.send("area1\r")
        p.wait_text("R E P O R T S")
        times = []
        line = ""
        for _ in range(runs):
            p.send("1")
            p.wait_text("Press Any Key When Ready")
            line = p.screen.row_text(12).strip()
            start = time.monotonic()
            p.send(" ")
            p.wait(until=lambda s: s.contains("R E P O R T S") and s.contains("Select Function"), quiet=0.001)
            times.append(time.monotonic() - start)
            p.wait(quiet=0.1)
        p.send("3")
        p.wait_text("M A I N")
        p.send("5")
        p.wait_text("Are You SURE")
        p.send("y")
        p.finish()
        return {"median_ms": ms(statistics.median(times)), "min_ms": ms(min(times)), "runs": runs,
                "prompt_line": line}
    except Exception:
        p.kill()
        raise


def timed_runs(argv, stdin_file, runs, env=None):
    """Whole runs of a program, process start to exit: median and fastest time, the output of
    the last run, and the peak memory (max RSS) of the largest run."""
    times, out = [], b""
    for _ in range(runs):
        with open(stdin_file, "rb") as stdin:
            start = time.perf_counter()
            p = subprocess.Popen(argv, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
            out = p.stdout.read()
            _, status, _ = os.wait4(p.pid, 0)
            times.append(time.perf_counter() - start)
            p.stdout.close()
            p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed with {p.returncode}")
    # Its memory from GNU time, as the rusage of a child of this script would count the Python
    # it was forked from.
    with open(stdin_file, "rb") as stdin, tempfile.NamedTemporaryFile("r") as memory:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", memory.name] + argv, stdin=stdin,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
        peak = int(memory.read().split()[-1])
    return {"median_ms": ms(statistics.median(times)), "min_ms": ms(min(times)), "runs": runs}, out, peak


def pdf_facts(path, words):
    """Pages, size and whether pdftotext gives the worksheet's words back."""
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    pages = int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout
    return {"pages": pages, "bytes": os.path.getsize(path), "text_readable": all(w in text for w in words)}


def run(build, source, runs):
    program = os.path.join(build, "studyledger")
    pdf_helper = os.path.join(build, "studyledger-pdf")
    result = {}
    folder = tempfile.mkdtemp(prefix="sl-bench-print.")
    try:
        write_area1(folder, source)
        result["files_only"] = prompt_to_menu(program, folder, {"CUPS_SERVER": os.path.join(folder, "none.sock")},
                                              runs)
        # The first print alone: a one-worksheet stream, and the program's own PDF of it.
        with open(os.path.join(source, "tests", "golden", "area_basis_both_carried.prn"), "rb") as f:
            one = f.read()
        with open(os.path.join(folder, "AREA1.PRN"), "rb") as f:
            printed = f.read()
        if printed != one * runs:
            raise AssertionError("AREA1.PRN is not the hand-written stream once for every print")
        one_file = os.path.join(folder, "ONE.PRN")
        with open(one_file, "wb") as f:
            f.write(one)
        words = ["Studyledger", "Deduction", "Worksheet", "AREA1", "Attach", "return."]
        ours = pdf_facts(os.path.join(folder, "AREA1.PDF"), words)
        ours_time, _, ours_rss = timed_runs([pdf_helper, TITLE], one_file, runs)
        ours.update(time=ours_time, helper_max_rss_kb=ours_rss)
        peer_time, peer_pdf, _ = timed_runs([CUPSFILTER, "-m", "application/pdf", one_file], "/dev/null", runs)
        peer_file = os.path.join(folder, "peer.pdf")
        with open(peer_file, "wb") as f:
            f.write(peer_pdf)
        peer = pdf_facts(peer_file, words)
        peer.update(time=peer_time)
        result["pdf"] = {"ours": ours, "cupsfilter": peer}
        _, _, print_rss = timed_runs([os.path.join(build, "studyledger-print"), "destination"], "/dev/null", 3,
                                     env=dict(os.environ, CUPS_SERVER=os.path.join(folder, "none.sock")))
        result["print_helper_max_rss_kb"] = print_rss

        if os.geteuid() == 0 and os.access("/usr/sbin/cupsd", os.X_OK):
            lp = LinePrinter()
            sched = Scheduler(source)
            try:
                sched.admin("lpadmin", "-p", "rawq", "-v", f"socket://127.0.0.1:{lp.port}", "-m", "raw", "-E")
                sched.admin("lpadmin", "-d", "rawq")
                raw_folder = os.path.join(folder, "raw")
                os.mkdir(raw_folder)
                write_area1(raw_folder, source)
                env = {k: sched.env[k] for k in ("CUPS_SERVER", "CUPS_SERVERROOT", "HOME")}
                result["raw_queue"] = prompt_to_menu(program, raw_folder, env, runs)
                deadline = time.monotonic() + 20
                while len(lp.prints) < runs and time.monotonic() < deadline:
                    time.sleep(0.05)
                result["raw_queue"]["jobs_at_the_line_printer"] = len(lp.prints)
                result["raw_queue"]["jobs_equal_the_stream"] = all(p == one for p in lp.prints)
            finally:
                sched.stop()
                lp.stop()
        return result
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def markdown(r):
    ours, peer = r["pdf"]["ours"], r["pdf"]["cupsfilter"]
    half_size = ours["bytes"] * 2 <= peer["bytes"]
    half_time = ours["time"]["median_ms"] * 2 <= peer["time"]["median_ms"]
    yes = lambda b: "yes" if b else "no"  # noqa: E731
    lines = [
        "| measure | ours (studyledger-pdf) | `cupsfilter -m application/pdf` | target | met? |",
        "|---|---:|---:|---|---|",
        f"| pages | {ours['pages']} | {peer['pages']} | 2 | {yes(ours['pages'] == 2)} |",
        f"| text read back by pdftotext | {yes(ours['text_readable'])} | {yes(peer['text_readable'])} | readable | "
        f"{yes(ours['text_readable'])} |",
        f"| size | {ours['bytes'] / 1000:.1f} KB | {peer['bytes'] / 1000:.1f} KB | at most half the peer's | "
        f"{yes(half_size)} |",
        f"| time of a whole run, median of {ours['time']['runs']} | {ours['time']['median_ms']} ms | "
        f"{peer['time']['median_ms']} ms | at most half the peer's | {yes(half_time)} |",
        "",
        "| from the key at the printer prompt to the Reports menu | median | fastest | prompt line |",
        "|---|---:|---:|---|",
        f"| no scheduler: NAME.PRN and NAME.PDF, no job | {r['files_only']['median_ms']} ms | "
        f"{r['files_only']['min_ms']} ms | {r['files_only']['prompt_line']} |",
    ]
    if "raw_queue" in r:
        q = r["raw_queue"]
        lines.append(f"| the files and a job to a raw queue ({q['jobs_at_the_line_printer']} jobs at the line printer, "
                     f"{'each' if q['jobs_equal_the_stream'] else 'NOT each'} the exact stream) | {q['median_ms']} ms | "
                     f"{q['min_ms']} ms | {q['prompt_line']} |")
    else:
        lines.append("| the files and a job to a raw queue | (needs root for the private scheduler) | | |")
    lines.append("")
    lines.append(f"Peak memory (max RSS) of a run of studyledger-pdf: {ours['helper_max_rss_kb']} KiB; of "
                 f"studyledger-print destination: {r['print_helper_max_rss_kb']} KiB.")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("source")
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--json")
    a = ap.parse_args()
    r = run(os.path.abspath(a.build), os.path.abspath(a.source), a.runs)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(r, f, indent=2)
    print(markdown(r))


if __name__ == "__main__":
    main()
