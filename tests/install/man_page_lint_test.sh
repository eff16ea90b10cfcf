#!/usr/bin/env bash
# The manual page as installed renders without a single warning in mandoc and in groff.
# Usage: man_page_lint_test.sh PAGE.1.gz
set -euo pipefail
page=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v groff >/dev/null; then
  echo "SKIP: groff is not installed (Debian's groff-base; scripts/setup installs it)"
  exit 77
fi

gzip -dc "$page" >"$scratch/briskelm.1"

# mandoc reads the compressed page itself, as it is installed.
mandoc -T lint -W all "$page" >"$scratch/mandoc.log" 2>&1 ||
  { cat "$scratch/mandoc.log" >&2; fail "mandoc -T lint"; }
[ ! -s "$scratch/mandoc.log" ] || { cat "$scratch/mandoc.log" >&2; fail "mandoc -T lint"; }

# groff with every warning on; -t for the tables, as the page's first line asks of man(1).
# On each terminal device man(1) may pick: ascii and latin1 lack the code page 437 glyphs
# (such as U+2302) that utf8 has, and the page must give them a stand-in there.
for device in ascii latin1 utf8; do
  groff -man -t -ww -z -T"$device" "$scratch/briskelm.1" >"$scratch/groff.log" 2>&1 ||
    { cat "$scratch/groff.log" >&2; fail "groff -man -ww -T$device"; }
  [ ! -s "$scratch/groff.log" ] || { cat "$scratch/groff.log" >&2; fail "groff -man -ww -T$device"; }
done

# As lintian formats it (its groff-message check): man's own warnings, 120 columns wide.
MANWIDTH=120 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$scratch/lintian.log" ||
  fail "man --warnings"
[ ! -s "$scratch/lintian.log" ] || { cat "$scratch/lintian.log" >&2; fail "man --warnings"; }

# What a user sees at 80 columns: no line wider than the terminal, and the key map present.
export LC_ALL=C.UTF-8
MANWIDTH=80 man -l "$page" >"$scratch/rendered" 2>"$scratch/man.log" ||
  fail "man -l"
[ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log" >&2; fail "man -l warned"; }
width=$(wc -L <"$scratch/rendered")
[ "$width" -le 80 ] || fail "the page is $width columns wide at 80:"$'\n'"$(cat "$scratch/rendered")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "SCRIPTED USE" ENVIRONMENT FILES "EXIT STATUS" \
               DIAGNOSTICS NOTES EXAMPLES "SEE ALSO"; do
  grep -qx "$section" "$scratch/rendered" || fail "no section $section"
done
echo "PASS"
