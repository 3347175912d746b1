#!/usr/bin/env bash
# `cmake --build BUILD --target uninstall`: it removes exactly what the last install from BUILD
# wrote, and the folders that install made once they are empty.
#  - Prefixes with blanks, '[', ']', ';' and '%' in their paths, each holding files of someone
#    else's (one in a folder of ours, one in a folder of their own) before two installs: the
#    uninstall leaves their files and folders and nothing of ours. An install into one such
#    after an install elsewhere: the uninstall removes the second, not the first.
#  - A staged install (DESTDIR, with '[' and ';'): cmake's own manifest lists the paths without
#    the stage, where files of someone else's lie; the uninstall removes the staged copy and
#    leaves those untouched.
#  - An uninstall with nothing installed says so and succeeds.
# The installs record themselves in a file of the test's own (SL_INSTALL_RECORD), and the build
# folder's install manifest is kept as it was.
#
#   bash uninstall_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
build="$2"
export SL_INSTALL_RECORD="$E2E_DIR/install_record.txt"
manifest="$build/install_manifest.txt"
[[ ! -f "$manifest" ]] || cp -p "$manifest" "$E2E_DIR/manifest.saved"
restore_manifest() {
  rm -f "$manifest"
  [[ ! -f "$E2E_DIR/manifest.saved" ]] || cp -p "$E2E_DIR/manifest.saved" "$manifest"
}

# install [VAR=VALUE...] PREFIX: cmake --install BUILD --prefix PREFIX, in the environment given.
install() {
  local prefix="${*: -1}"
  env "${@:1:$#-1}" cmake --install "$build" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_DIR/install.log")"
}
uninstall() {
  cmake --build "$build" --target uninstall >"$E2E_DIR/uninstall.log" 2>&1 ||
    e2e_fail "the uninstall failed: $(cat "$E2E_DIR/uninstall.log")"
}
# tree FOLDER: every file and folder below FOLDER, with the files' contents.
tree() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r path; do
    if [[ -f "$path" ]]; then echo "$path: $(cat "$path")"; else echo "$path/"; fi
  done)
}

# --- Prefixes with blanks, brackets and semicolons, holding someone else's files ------------------
# CMake's lists split at ';' and join what lies between '[' and ']': the record must still name
# exactly the files and folders of the install.
for name in "my programs/the prefix" "pC[x" "p;x" "a]b;c[d" "literally %3B and %25"; do
  prefix="$E2E_DIR/$name"
  mkdir -p "$prefix/bin" "$prefix/share/notes"
  echo theirs >"$prefix/bin/their-tool"
  echo theirs >"$prefix/share/notes/read me"
  before="$(tree "$prefix")"
  install "$prefix"
  [[ -x "$prefix/bin/studyledger" ]] || e2e_fail "the install wrote no $prefix/bin/studyledger"
  e2e_assert_contains "the record of the install into $prefix" "file $prefix/bin/studyledger" "$(cat "$SL_INSTALL_RECORD")"
  # A second install over the first: the folders the first made are still the uninstall's to remove.
  install "$prefix"
  restore_manifest
  uninstall
  e2e_assert_eq "the prefix '$name' after the uninstall" "$before" "$(tree "$prefix")"
  [[ ! -e "$SL_INSTALL_RECORD" ]] || e2e_fail "the record stayed after a complete uninstall from '$name'"
done

# --- An install over another: the uninstall removes the last one's files ---------------------------
install "$E2E_DIR/pA"
install "$E2E_DIR/pB[;x"
restore_manifest
uninstall
[[ -x "$E2E_DIR/pA/bin/studyledger" ]] || e2e_fail "the uninstall of the install into pB[;x removed pA's files"
[[ ! -e "$E2E_DIR/pB[;x" ]] || e2e_fail "the uninstall left of the install into pB[;x: $(tree "$E2E_DIR/pB[;x")"
rm -rf "$E2E_DIR/pA"

# --- A staged install --------------------------------------------------------------------------------
target="$E2E_DIR/target"
stage="$E2E_DIR/st[a;ge"
install "$target"
restore_manifest
staged_files="$(sed -n 's/^file //p' "$SL_INSTALL_RECORD")"
uninstall
# Someone else's file at every path the staged install lists.
while IFS= read -r file; do
  mkdir -p "$(dirname "$file")"
  echo canary >"$file"
done <<<"$staged_files"
canaries="$(tree "$target")"
install DESTDIR="$stage" "$target"
e2e_assert_contains "cmake's manifest of the staged install" "$target/bin/studyledger" "$(cat "$manifest")"
restore_manifest
[[ -x "$stage$target/bin/studyledger" ]] || e2e_fail "the staged install wrote no $stage$target/bin/studyledger"
uninstall
e2e_assert_eq "the files at the staged paths" "$canaries" "$(tree "$target")"
[[ ! -e "$stage" ]] || e2e_fail "the stage is left after the uninstall: $(tree "$stage")"

# --- Nothing installed ---------------------------------------------------------------------------------
uninstall
e2e_assert_contains "an uninstall with nothing installed" "Nothing to uninstall" "$(cat "$E2E_DIR/uninstall.log")"
e2e_pass
