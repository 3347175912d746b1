#!/usr/bin/env bash
# Configures and builds into build/ (the program is build/studyledger) by the preset "test" of
# CMakePresets.json: every test, warnings as errors. Extra arguments go to cmake. Only what the
# compiler says is shown, not the progress.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset test "$@" >/dev/null
ninja -C build --quiet
