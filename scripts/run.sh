#!/usr/bin/env bash
# Builds the program and starts it in the working folder run/, which holds the rate table
# files. A table already in run/ is never overwritten, so edits made there are kept. The
# program is built in build/ as the tests build it (the preset "test"), but without the tests,
# so running and testing in any order share one build and never change each other's settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset test >/dev/null
ninja -C build --quiet studyledger
mkdir -p run
for table in tables/*.OVL; do
  [ -e "$table" ] || continue
  cp -n "$table" run/
done
cd run
exec ../build/studyledger
