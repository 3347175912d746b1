#!/usr/bin/env bash
# The manual page, as built and installed (build/doc/studyledger.1.gz): man renders it without
# a warning, with every section the page must have.
#
#   bash man_page_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
SL_VERSION="${SL_VERSION:?the project version, given by ctest}"
page="$2/doc/studyledger.1.gz"
[[ -f "$page" ]] || e2e_fail "no manual page at $page"
status=0
MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$E2E_DIR/page" 2>"$E2E_DIR/warnings" || status=$?
e2e_assert_eq "man's status" 0 "$status"
e2e_assert_eq "man's warnings" "" "$(cat "$E2E_DIR/warnings")"
text="$(cat "$E2E_DIR/page")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS FILES PRINTING ENVIRONMENT "EXIT STATUS" ERRORS \
  LIMITATIONS "REPORTING BUGS"; do
  grep -qx "$section" "$E2E_DIR/page" || e2e_fail "no section $section"
done
for needle in NAME.TXW NAME.PRN NAME.PDF MACRS.OVL /usr/share/studyledger/tables TERM CUPS_SERVER "studyledger $SL_VERSION" \
  "-h, --help" "-V, --version" "27.5-year" "binding contract" "--version prints it" \
  "share/doc/studyledger/examples/sample.json" "studyledger show SAMPLE"; do
  e2e_assert_contains "the page" "$needle" "$text"
done
e2e_pass
