#!/usr/bin/env bash
# Builds the program and the benchmark drivers in Release into build-bench/ and runs the
# benchmarks (bench/README.md says what each one measures). The results are printed and
# written to build-bench/bench-results.md. Not part of the tests; run it by hand.
#
#   bash scripts/bench.sh            # every benchmark
#   RUNS=41 bash scripts/bench.sh    # more start-up runs (21 by default)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
cd "$(dirname "$0")/.."
# With what only the benchmarks need: the start-up peer, callgrind, strace and GNU time (the
# start-up floor is linked with the static C library of libc6-dev, which build-essential brings).
bash scripts/setup.sh dialog valgrind strace time

# The preset "bench": Release, with the benchmark drivers. Warnings stay warnings here: a figure
# is still worth having from a compiler that warns.
cmake --preset bench >/dev/null
ninja -C build-bench studyledger studyledger-pdf studyledger-print print_bench startup_floor >build-bench/bench-build.log 2>&1 || {
  cat build-bench/bench-build.log
  exit 1
}

# The Debian package, built as scripts/package.sh builds it, and its files unpacked, so its
# program starts as the installed one does.
SL_PACKAGE_DIR=build-bench/package bash scripts/package.sh >/dev/null
rm -rf build-bench/package/root
dpkg-deb -x "build-bench/package/studyledger_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture).deb" \
  build-bench/package/root

results=build-bench/bench-results.md
{
  echo "Release build (build-bench), $(uname -m), $(nproc) cores, $(date -u +%Y-%m-%d)."
  echo
  echo "### Terminal output per frame, peak memory of a whole session"
  echo
  python3 bench/session_bench.py build-bench/studyledger tables --json build-bench/session.json
  echo
  echo "### Start-up: time to the first complete frame, at 80 x 25 and at 80 x 24, beside the floor and dialog"
  echo
  python3 bench/startup_bench.py build-bench/studyledger tables --floor build-bench/startup_floor --runs "${RUNS:-21}" \
    --json build-bench/startup.json
  echo
  echo "### Where the start-up goes: instructions, system calls and page faults against the floor"
  echo
  python3 bench/startup_steps.py build-bench/studyledger tables --floor build-bench/startup_floor \
    --json build-bench/startup-steps.json
  echo
  echo "### Start-up of the Debian package's program (the shared C++ runtime and curses)"
  echo
  # The floor's target is the Release build's: the package loads the shared runtime and curses.
  python3 bench/startup_bench.py build-bench/package/root/usr/bin/studyledger tables --floor build-bench/startup_floor \
    --floor-target 0 --runs "${RUNS:-21}" --json build-bench/startup-package.json
  echo
  echo "### CPU instructions of a scripted print"
  echo
  python3 bench/print_instructions.py build-bench/print_bench . --json build-bench/print.json
  echo
  echo "### A print out of the program: key to menu, and the PDF beside cupsfilter's"
  echo
  python3 bench/print_output_bench.py build-bench . --runs "${RUNS:-21}" --json build-bench/print-output.json
  echo
  echo "### A preparer's folder: list of 10,000 worksheets"
  echo
  python3 bench/list_bench.py build-bench/studyledger . --json build-bench/list.json
} | tee "$results"
echo
echo "Written to $results"
