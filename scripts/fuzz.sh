#!/usr/bin/env bash
# Builds the libFuzzer targets (every src/*/*_fuzzer.cpp) with clang into build-fuzz/ and runs
# each for SECONDS (default 20) over a temporary copy of its seed corpus fuzz/corpus/<target>/,
# as many at a time as there are cores. New inputs stay in the temporary copy, never in the
# repository. A target that crashes, hangs or trips a sanitizer fails the script; its input is
# kept in build-fuzz/findings/ and its log is printed.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }

SL_WITH_CLANG=1 bash scripts/setup.sh
cmake --preset fuzz >/dev/null
ninja -C build-fuzz --quiet

if ! python3 fuzz/make_corpus.py --check >/dev/null; then
  echo "note: fuzz/corpus differs from what fuzz/make_corpus.py writes (run it to bring the seeds up to date)"
fi

mapfile -t fuzzers < <(find build-fuzz/src -name '*_fuzzer' -type f -perm -u+x | sort)
[ ${#fuzzers[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/sl-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export SL_SOURCE_DIR="$PWD"
# Scratch folders of the targets (the whole-program fuzzer works in one) go with the rest.
export TMPDIR="$work"

# One target: its corpus copied, then libFuzzer for the given time. The exit status is kept.
run_target() {
  local binary="$1" name dir
  name="$(basename "$binary")"
  dir="$work/$name"
  mkdir -p "$dir/corpus" "$dir/findings"
  if [ -d "fuzz/corpus/$name" ]; then cp -R "fuzz/corpus/$name/." "$dir/corpus/"; fi
  # A target's dictionary, fuzz/<target>.dict, gives the mutations tokens worth inserting.
  local options=()
  if [ -f "fuzz/$name.dict" ]; then options+=("-dict=fuzz/$name.dict"); fi
  local status=0
  "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$name-" "${options[@]}" "$dir/corpus" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

jobs="$(nproc)"
echo "Fuzzing ${#fuzzers[@]} targets for ${seconds} s each, ${jobs} at a time"
running=0
for binary in "${fuzzers[@]}"; do
  run_target "$binary" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for binary in "${fuzzers[@]}"; do
  name="$(basename "$binary")"
  dir="$work/$name"
  status="$(cat "$dir/status" 2>/dev/null || echo 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)"
  cov="$(grep -Eo 'cov: [0-9]+' "$dir/log" | tail -1 || true)"
  before="$(find "fuzz/corpus/$name" -type f 2>/dev/null | wc -l)"
  after="$(find "$dir/corpus" -type f | wc -l)"
  if [ "$status" = 0 ]; then
    printf '%-26s ok      %10s runs in %s s, %s, corpus %s -> %s\n' "$name" "${runs:-?}" "$seconds" "${cov:-cov: ?}" \
      "$before" "$after"
  else
    failed=$((failed + 1))
    printf '%-26s FAILED  (status %s) after %s runs\n' "$name" "$status" "${runs:-?}"
    mkdir -p build-fuzz/findings
    cp "$dir"/findings/* build-fuzz/findings/ 2>/dev/null || true
    echo "--- $name log (last 60 lines) ---"
    tail -n 60 "$dir/log"
    echo "---"
  fi
done
echo "fuzz: $(( ${#fuzzers[@]} - failed )) passed, $failed failed"
[ "$failed" = 0 ]
