#!/usr/bin/env bash
# The README against the scripts it describes: it names every package scripts/setup.sh installs
# (its own lists, and those the benchmarks hand it), and every file of docs/ it links exists.
# The README as installed is for the installed program.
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

# The README as installed (the build makes it from README.md without the checkout's parts) is
# for the installed program: none of the checkout's scripts, folders or pages, and every
# section but the checkout's own (Install, For developers).
installed="$2/doc/README.md"
[[ -f "$installed" ]] || e2e_fail "the build made no $installed"
for needle in 'scripts/' '](docs/' 'docs/' 'build-' 'run/' 'cmake ' 'checkout' '<!--'; do
  ! grep -qF -- "$needle" "$installed" ||
    e2e_fail "the installed README holds the checkout's '$needle': $(grep -nF -- "$needle" "$installed")"
done
while IFS= read -r heading; do
  [[ "$heading" == "## Install" || "$heading" == "## For developers" ]] && continue
  grep -qxF -- "$heading" "$installed" || e2e_fail "the installed README lacks the section '$heading'"
done < <(grep '^## ' "$root/README.md")
! grep -qx '## Install\|## For developers' "$installed" || e2e_fail "the installed README has the checkout's sections"
e2e_pass
