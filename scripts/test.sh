#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (unit, scenario, end-to-end).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBUILD_TESTING=ON -DWARNINGS_AS_ERRORS=ON
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
