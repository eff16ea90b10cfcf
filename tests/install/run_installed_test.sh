#!/usr/bin/env bash
# Installs BRISKELM into a scratch DESTDIR, as `make install` does, and checks that exactly the
# program and its manual page land there, the program stripped as the package has it, and that
# the installed program run with redirected input writes DOOR.SYS byte for byte.
# Usage: run_installed_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$1
source_dir=$2
prefix=/usr/local

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

destdir=$scratch/root
DESTDIR=$destdir cmake --install "$build_dir" --prefix "$prefix" --strip >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

# What the install put down, and nothing else: every installed path is inside DESTDIR.
expected_files=$(printf '%s\n' "$prefix/bin/briskelm" "$prefix/share/man/man1/briskelm.1.gz")
installed_files=$(cd "$destdir" && find . -type f -o -type l | sed 's/^\.//' | sort)
[ "$installed_files" = "$expected_files" ] ||
  fail "installed files differ:"$'\n'"$installed_files"$'\n'"expected:"$'\n'"$expected_files"
grep -q '^-- Installing: ' "$scratch/install.log" || fail "the install log names no file"
while IFS= read -r line; do
  case $line in
    "-- Installing: $destdir"/* | "-- Up-to-date: $destdir"/* | "-- Install configuration: "*) ;;
    *) fail "the install did more than write into DESTDIR: $line" ;;
  esac
done <"$scratch/install.log"
[ -x "$destdir$prefix/bin/briskelm" ] || fail "the installed program is not executable"
gzip -t "$destdir$prefix/share/man/man1/briskelm.1.gz" || fail "the manual page is not gzip"
# No symbol table, debug information or compiler notes left, as Debian's tools ship a program.
left=$(readelf -S -W "$destdir$prefix/bin/briskelm" |
       grep -oE ' \.(symtab|debug_[a-z_]+|comment|note) ' || true)
[ -z "$left" ] || fail "the installed program is not stripped; it has:"$'\n'"$left"

# A scripted run of the installed program in a fresh directory, as the manual page shows it.
work=$scratch/work
mkdir "$work"
date_before=$(date +%m/%d/%y)
status=0
(cd "$work" && printf 'John Smith\r' | "$destdir$prefix/bin/briskelm" >"$scratch/out") || status=$?
date_after=$(date +%m/%d/%y)
[ "$status" -eq 0 ] || fail "exit status $status, expected 0; output:"$'\n'"$(cat -v "$scratch/out")"
[ -f "$work/DOOR.SYS" ] || fail "no DOOR.SYS written; output:"$'\n'"$(cat -v "$scratch/out")"

# Line 11 is the program's credit: 38 printable characters, as they stand in the program.
credit=$(sed -n '11{s/\r$//;p;q}' "$work/DOOR.SYS")
[ "${#credit}" -eq 38 ] || fail "line 11 is ${#credit} characters long, expected 38: '$credit'"
[[ $credit =~ ^[[:print:]]+$ ]] || fail "line 11 holds unprintable bytes: $(printf '%s' "$credit" | cat -v)"
if [ -f "$source_dir/app/drop_formats.cpp" ]; then
  grep -qF -- "$credit" "$source_dir/app/drop_formats.cpp" ||
    fail "line 11 '$credit' is not the credit in app/drop_formats.cpp"
fi

expected_door_sys() {  # $1: the date of the run, mm/dd/yy
  local lines=(
    "COM0:" "0" "8" "1" "0" "Y" "N" "Y" "N"
    "JOHN SMITH" "$credit"
    "123-456-7890" "123-456-7890" "MOONKITE" "255" "871" "$1" "13581" "226" "GR" "24" "N"
    "ABCDEFHIJKLMNOPQRSTUVWXYZ" "1" "12/31/99" "1" "X" "2" "1" "0" "999999" "09/09/09"
  )
  [ "${#lines[@]}" -eq 32 ] || fail "the expected file has ${#lines[@]} lines"
  printf '%s\r\n' "${lines[@]}"
}
# A run across midnight may carry either date.
for run_date in "$date_before" "$date_after"; do
  expected_door_sys "$run_date" >"$scratch/expected"
  cmp -s "$scratch/expected" "$work/DOOR.SYS" && { echo "PASS"; exit 0; }
done
diff <(cat -A "$scratch/expected") <(cat -A "$work/DOOR.SYS") >&2 || true
fail "DOOR.SYS differs from the expected 32 lines (expected on the left)"
