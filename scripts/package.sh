#!/usr/bin/env bash
# Builds the Debian package: a Release build with Debian's hardening flags (dpkg-buildflags)
# and the system's shared curses, installed under /usr by CPack's DEB generator, giving
# studyledger_VERSION_ARCH.deb in the build folder (build-package/ unless SL_PACKAGE_DIR names
# another). Extra arguments go to cmake.
#
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir="${SL_PACKAGE_DIR:-build-package}"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DWARNINGS_AS_ERRORS=ON \
  -DSL_STATIC_CURSES=OFF "$@" >/dev/null
ninja -C "$dir" >"$dir/package-build.log" 2>&1 || {
  cat "$dir/package-build.log"
  exit 1
}
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || {
  cat "$dir/cpack.log"
  exit 1
}
ls "$dir"/*.deb
