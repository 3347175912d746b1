#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine, when it is missing; packages
# named as arguments are installed too (the benchmarks name theirs).
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config libncurses-dev libgtest-dev tmux python3 ncurses-term)
# The man page checks (man-db's man, mandoc's lint), the Debian package's build dependencies
# (debian/control) and its checks: dpkg-buildpackage with debhelper, lintian.
packages+=(man-db mandoc build-essential dpkg-dev debhelper file lintian)
# Installed without what they recommend (devscripts would bring the Debian keyrings, some
# 100 MB, and mail tools): hardening-check of devscripts, which the package test runs.
bare=(devscripts)
# Printing: the print helpers build on libcups and cairo, the PDF is set in DejaVu Sans Mono;
# the print tests run a private CUPS scheduler and read the PDF with poppler-utils and qpdf.
packages+=(libcups2-dev libcairo2-dev fonts-dejavu-core cups cups-client cups-filters poppler-utils qpdf)
# The commands' JSON (export, import): nlohmann-json, header-only.
packages+=(nlohmann-json3-dev)
packages+=("$@")
# The fuzzers need clang and its sanitizer and libFuzzer runtimes.
[ "${SL_WITH_CLANG:-0}" = 1 ] && packages+=(clang libclang-rt-dev)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
missing_bare=()
for p in "${bare[@]}"; do installed "$p" || missing_bare+=("$p"); done
if [ $((${#missing[@]} + ${#missing_bare[@]})) -gt 0 ]; then
  all=("${missing[@]}" "${missing_bare[@]}")
  echo "Installing: ${all[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  install=($sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
  [ ${#missing[@]} -eq 0 ] || "${install[@]}" "${missing[@]}" >/dev/null
  [ ${#missing_bare[@]} -eq 0 ] || "${install[@]}" --no-install-recommends "${missing_bare[@]}" >/dev/null
fi
