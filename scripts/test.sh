#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (unit, scenario, end-to-end).
# A passing run says so in a few lines; a failing one shows what the failing tests said.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/ctest_report.sh test build/ctest.log
