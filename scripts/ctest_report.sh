#!/usr/bin/env bash
# Runs the tests of a ctest preset (CMakePresets.json), as many at a time as there are cores,
# and reports briefly. When every test passes: a few lines. When any fails: everything ctest
# said about the failures (each failing test's own output, the list of failures), without the
# lines of the tests that passed. The whole log is kept in LOG either way. The exit status is
# ctest's.
#
#   bash scripts/ctest_report.sh PRESET LOG      # e.g. test build/ctest.log
set -uo pipefail
cd "$(dirname "$0")/.."
preset="$1"
log="$2"
rm -f "$log"
status=0
ctest --preset "$preset" -j "$(nproc)" --quiet --output-log "$log" || status=$?
if [ ! -s "$log" ]; then
  echo "ctest wrote no log (status $status)"
  exit "$status"
fi
# ctest marks its own messages in the log; the marks are dropped.
clean() { sed -e 's/^\[HANDLER_OUTPUT\] *//' -e 's/^\[ERROR_MESSAGE\] *//' "$log"; }
if [ "$status" = 0 ]; then
  clean | grep -E '^[0-9]+% tests passed|^Total Test time'
  echo "(the whole log: $log)"
else
  clean | grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$'
  echo "(the whole log: $log; one test again in full: ctest --preset $preset -V -R 'NAME')"
fi
exit "$status"
