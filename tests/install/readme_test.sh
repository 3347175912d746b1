#!/usr/bin/env bash
# The README against what it describes:
#  - it is at most 10 KB, its links into docs/ exist, and docs/DEVELOPING.md names every
#    package scripts/setup.sh installs (its own lists, and those the benchmarks hand it);
#  - the README as installed is for the installed program.
#
#   bash readme_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
root="${SL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
readme="$root/README.md"

size="$(stat -c %s "$readme")"
((size <= 10240)) || e2e_fail "the README has $size bytes, more than 10 KB"
for link in $(grep -o '](docs/[^)]*)' "$readme" | sed 's/^](//; s/)$//'); do
  [[ -f "$root/$link" ]] || e2e_fail "the README links $link, which does not exist"
done

# The words inside packages=( ... ), packages+=( ... ) and bare=( ... ) of setup.sh, and the
# arguments that scripts/*.sh give it.
packages="$(
  sed -n 's/.*\(packages+\{0,1\}\|bare\)=(\([^)]*\)).*/\2/p' "$root/scripts/setup.sh"
  sed -n 's/.*bash scripts\/setup.sh \([a-z0-9 .+-]*\)$/\1/p' "$root"/scripts/*.sh
)"
count=0
for package in $packages; do
  [[ "$package" == \"* ]] && continue # "$@": the arguments
  count=$((count + 1))
  grep -qFw -- "$package" "$root/docs/DEVELOPING.md" ||
    e2e_fail "docs/DEVELOPING.md does not name the package $package that setup.sh installs"
done
((count > 20)) || e2e_fail "only $count packages read from scripts/setup.sh: its lists changed form"

# --- The README as installed -----------------------------------------------------------------------
# The build makes it from README.md without the checkout's parts: none of the checkout's
# scripts, folders or pages, and every section but the checkout's own (Install, For developers).
installed="$2/doc/README.md"
[[ -f "$installed" ]] || e2e_fail "the build made no $installed"
for needle in 'scripts/' 'docs/' 'build-' 'build/' 'run/' 'cmake ' 'checkout' '<!--'; do
  ! grep -qF -- "$needle" "$installed" ||
    e2e_fail "the installed README holds the checkout's '$needle': $(grep -nF -- "$needle" "$installed")"
done
while IFS= read -r heading; do
  [[ "$heading" == "## Install" || "$heading" == "## For developers" ]] && continue
  grep -qxF -- "$heading" "$installed" || e2e_fail "the installed README lacks the section '$heading'"
done < <(grep '^## ' "$readme")
! grep -qx '## Install\|## For developers' "$installed" || e2e_fail "the installed README has the checkout's sections"

e2e_pass
