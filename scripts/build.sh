#!/usr/bin/env bash
# Configures and builds into build/ (the program is build/studyledger). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja "$@" >/dev/null
ninja -C build
