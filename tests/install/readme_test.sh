#!/usr/bin/env bash
# The README against the scripts it describes: it names every package scripts/setup.sh installs
# (its own lists, and those the benchmarks hand it), and every file of docs/ it links exists.
#
#   bash readme_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
root="${SL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"

# The words inside packages=( ... ) and packages+=( ... ) of setup.sh, and the arguments that
# scripts/*.sh give it.
packages="$(
  sed -n 's/.*packages+\{0,1\}=(\([^)]*\)).*/\1/p' "$root/scripts/setup.sh"
  sed -n 's/.*bash scripts\/setup.sh \([a-z0-9 .+-]*\)$/\1/p' "$root"/scripts/*.sh
)"
count=0
for package in $packages; do
  [[ "$package" == \"* ]] && continue # "$@": the arguments
  count=$((count + 1))
  grep -qFw -- "$package" "$root/README.md" || e2e_fail "the README does not name the package $package that setup.sh installs"
done
((count > 20)) || e2e_fail "only $count packages read from scripts/setup.sh: its lists changed form"

for link in $(grep -o '](docs/[^)]*)' "$root/README.md" | sed 's/^](//; s/)$//'); do
  [[ -f "$root/$link" ]] || e2e_fail "the README links $link, which does not exist"
done
e2e_pass
