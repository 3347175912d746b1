#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs every test (unit, scenario and end-to-end, where tmux runs the sanitized program itself).
# Any sanitizer report fails the run, also one from a program that a test had already left:
# the reports go to files, which are printed at the end.
#
#   bash scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset asan >/dev/null
ninja -C build-asan --quiet

reports="$(mktemp -d "${TMPDIR:-/tmp}/sl-sanitize.XXXXXX")"
trap 'rm -rf "$reports"' EXIT
# The first finding ends the process with a failure status; leaks are findings too. The
# program catches SIGSEGV, SIGBUS and SIGFPE itself to give the terminal back before it ends by
# the signal (and tests send them on purpose), so the sanitizer leaves those signals to it.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"

status=0
bash scripts/ctest_report.sh asan build-asan/ctest.log || status=$?

shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  echo "sanitizer reports (${#found[@]}):"
  for report in "${found[@]}"; do
    echo "--- $(basename "$report") ---"
    cat "$report"
  done
  status=1
fi
exit "$status"
