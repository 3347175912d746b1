#!/usr/bin/env bash
# Builds the Debian package from debian/ with `dpkg-buildpackage -us -uc -b`, in a clean copy of
# the source tree (the files git tracks or would track, as they are in the working tree), so the
# checkout stays as it was and the results land in build-package/ (SL_PACKAGE_DIR names another
# folder): studyledger_VERSION_ARCH.deb, its -dbgsym package, the .buildinfo and the .changes.
# Arguments replace -b (-F: the source package too). The build's output goes to build.log there.
# The sources are copied to and built in the folder studyledger-VERSION there
# (SL_PACKAGE_SOURCE_NAME names another; the results always go beside it).
#
#   bash scripts/package.sh
#
# It installs nothing: dpkg-buildpackage names the build dependencies that are missing
# (dpkg-checkbuilddeps), and `bash scripts/setup.sh` installs them. In a clean clone,
# `dpkg-buildpackage -us -uc -b` alone does the same, leaving the results beside the clone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${SL_PACKAGE_DIR:-$root/build-package}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
name="${SL_PACKAGE_SOURCE_NAME:-studyledger-$version}"
case "$name" in
  */* | . | .. | '') echo "SL_PACKAGE_SOURCE_NAME must be a plain folder name: $name" >&2 && exit 2 ;;
esac
source="$out/$name"
[ $# -gt 0 ] || set -- -b

rm -rf "$source"
rm -f "$out"/studyledger*_"$version"[._]*
mkdir -p "$source"
# Every file of the copy gets the release's time stamp (SOURCE_DATE_EPOCH, which dpkg takes
# from the changelog), so the package does not depend on when the files were checked out.
epoch="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files deleted in the working tree are not there to copy.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - --mtime="@$epoch" -cf -) | tar -xf - -C "$source"
else
  (cd "$root" && tar --exclude='./build' --exclude='./build-*' --exclude='./run' --exclude='./obj-*' \
    --mtime="@$epoch" -cf - .) | tar -xf - -C "$source"
fi

if ! (cd "$source" && dpkg-buildpackage -us -uc -Jauto "$@") >"$out/build.log" 2>&1; then
  tail -40 "$out/build.log"
  echo "dpkg-buildpackage failed: the whole log is $out/build.log, the sources in $source" >&2
  exit 1
fi
rm -rf "$source"
ls "$out"/studyledger*_"$version"_*.deb
