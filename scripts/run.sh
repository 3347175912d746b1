#!/usr/bin/env bash
# Builds the program and starts it in the working folder run/, which holds the rate table
# files. A table already in run/ is never overwritten, so edits made there are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBUILD_TESTING=OFF
mkdir -p run
for table in tables/*.OVL; do
  [ -e "$table" ] || continue
  cp -n "$table" run/
done
cd run
exec ../build/studyledger
