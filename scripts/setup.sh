#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine, when it is missing; packages
# named as arguments are installed too (the benchmarks name theirs).
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config libncurses-dev libgtest-dev tmux python3 ncurses-term)
# The man page check, the Debian package's build dependencies (debian/control) and its
# checks: dpkg-buildpackage with debhelper, lintian.
packages+=(man-db build-essential dpkg-dev debhelper file lintian)
# Printing: the print helpers build on libcups and cairo, the PDF is set in DejaVu Sans Mono;
# the print tests run a private CUPS scheduler and read the PDF with poppler-utils and qpdf.
packages+=(libcups2-dev libcairo2-dev fonts-dejavu-core cups cups-client cups-filters poppler-utils qpdf)
# The commands' JSON (export, import): nlohmann-json, header-only.
packages+=(nlohmann-json3-dev)
packages+=("$@")
# The fuzzers need clang and its sanitizer and libFuzzer runtimes.
[ "${SL_WITH_CLANG:-0}" = 1 ] && packages+=(clang libclang-rt-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
