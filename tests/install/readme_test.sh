#!/usr/bin/env bash
# The README against what it describes:
#  - it is at most 10 KB, its links into docs/ exist, and docs/DEVELOPING.md names every
#    package scripts/setup.sh installs (its own lists, and those the benchmarks hand it);
#  - the README as installed is for the installed program;
#  - "The first worksheet" works from a fresh clone: after the README's run command (which
#    builds and starts the program in run/), each command of the section, typed in the clone
#    (the installed program's, a bare studyledger, with an install of the clone's build on the
#    PATH), starts the program in the folder it names, where a new worksheet is then made.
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

# --- The first worksheet, from a fresh clone -------------------------------------------------------
# The files git tracks, as they are in the working tree (as scripts/package.sh copies them).
clone="$E2E_DIR/clone"
mkdir -p "$clone"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [[ -e "$file" ]] && printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -xf - -C "$clone" || e2e_fail "the clone could not be made"
home="$E2E_DIR/home"
mkdir -p "$home"
# type_line LINE [PATH_FIRST]: starts a pane that runs LINE in bash in the clone, as typed
# there, with the test's own home (and PATH_FIRST first on the PATH); the program must show its
# title screen (within E2E_START seconds: the run command builds first) and main menu.
type_line() {
  printf '%s\n' '#!/usr/bin/env bash' "cd '$clone' || exit 99" "export HOME='$home'" \
    "${2:+export PATH='$2':\"\$PATH\"}" "$1" >"$E2E_DIR/typed.sh"
  chmod +x "$E2E_DIR/typed.sh"
  e2e_start "$E2E_DIR/typed.sh"
  e2e_wait_at 24 29 "Press Any Key to Begin" "${E2E_START:-$E2E_TIMEOUT}"
  e2e_keys x
  e2e_wait_at 7 32 "M A I N    M E N U"
}
# new_worksheet NAME: on the main menu, Office Space creates NAME and stores its areas.
new_worksheet() {
  e2e_keys 2
  e2e_wait_text 0 "File Name:"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_at 16 26 "Create at this Time? (Y/N)"
  e2e_keys y
  e2e_wait_words "Total Square footage of home"
  e2e_enter_areas 2000 250
  e2e_wait_at 20 29 "Press Any Key for Menu"
  e2e_keys x
  e2e_wait_at 7 32 "M A I N    M E N U"
}

run_command="$(sed -n 's/^    \(bash scripts\/run\.sh\)\( .*\)\{0,1\}$/\1/p' "$readme" | head -n 1)"
[[ -n "$run_command" ]] || e2e_fail "the README has no run command (bash scripts/run.sh)"
E2E_START=200 type_line "$run_command"
new_worksheet RUNFIRST
e2e_exit_from_menu
[[ -f "$clone/run/RUNFIRST.TXW" && -f "$clone/run/MACRS.OVL" ]] ||
  e2e_fail "the run command's folder run/ lacks the worksheet or the tables: $(ls "$clone/run")"
cmake --install "$clone/build" --prefix "$E2E_DIR/prefix" >"$E2E_DIR/install.log" 2>&1 ||
  e2e_fail "the clone's build would not install: $(cat "$E2E_DIR/install.log")"

section="$(sed -n '/^## The first worksheet$/,/^## /p' "$readme")"
commands="$(sed -n 's/^    //p' <<<"$section")"
[[ "$(wc -l <<<"$commands")" -ge 2 ]] || e2e_fail "The first worksheet has fewer than two commands: $commands"
n=0
while IFS= read -r command; do
  n=$((n + 1))
  rm -rf "$home/taxes"
  # The installed program's command (a bare studyledger) runs an install of the clone's build.
  if [[ "$command" =~ (^|[\;\&])\ *studyledger(\ |$) ]]; then
    type_line "$command" "$E2E_DIR/prefix/bin"
  else
    type_line "$command"
  fi
  new_worksheet "FIRST$n"
  e2e_exit_from_menu
  [[ -f "$home/taxes/FIRST$n.TXW" ]] || e2e_fail "'$command' did not start the program in ~/taxes"
done <<<"$commands"
e2e_pass
