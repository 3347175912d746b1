#!/usr/bin/env bash
# The manual page, as built and installed (build/doc/studyledger.1.gz): man renders it without
# a warning, mandoc's lint finds nothing, and it has every section the page must have.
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
# mandoc's lint, when mandoc is installed (scripts/setup.sh installs it): nothing to say at any
# level but the style note on source lines longer than 80 bytes (the page's source is wrapped
# near 90 columns; it renders to any width all the same).
if command -v mandoc >/dev/null; then
  lint="$(gzip -dc "$page" | mandoc -T lint -W all 2>&1 | grep -v 'STYLE: input text line longer than 80 bytes')"
  e2e_assert_eq "mandoc -T lint -W all" "" "$lint"
fi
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
