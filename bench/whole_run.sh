#!/bin/sh
# A whole redirected run of BRISKELM against the least C++ program that does the same
# (bench/minimal_door.cpp), side by side in one run:
#   printf 'John Smith\r' | PROGRAM > /dev/null
# Instructions are counted by valgrind's callgrind (repeatable from run to run); peak resident
# memory is the largest of several runs' maximum RSS from /usr/bin/time. Before measuring, the
# two programs' standard output and DOOR.SYS are compared byte for byte.
#
#   bench/whole_run.sh [BRISKELM] [RUNS]
#
# BRISKELM defaults to build/briskelm, which `make build` makes with the project's release
# flags (RelWithDebInfo); the minimal program is compiled here with the same flags. RUNS (5)
# is how many runs the memory figure is taken over.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
briskelm=$(realpath "${1:-build/briskelm}")
runs=${2:-5}
for tool in valgrind /usr/bin/time g++; do
    command -v "$tool" > /dev/null || { echo "whole_run.sh: $tool is needed" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# CMAKE_CXX_FLAGS_RELWITHDEBINFO, the project's warning flags and the program's link options
# (immediate binding and full RELRO, cmake/packaging.cmake), so that both are built alike.
g++ -std=c++20 -O2 -g -DNDEBUG -Wall -Wextra -Wpedantic -Wl,-z,relro,-z,now \
    -o "$work/minimal_door" "$here/minimal_door.cpp"
minimal="$work/minimal_door"

# run NAME PROGRAM: one run in a directory of its own, keeping what it wrote.
run() {
    mkdir -p "$work/$1"
    (cd "$work/$1" && printf 'John Smith\r' | "$2" > stdout)
}
run same.briskelm "$briskelm"
run same.minimal "$minimal"
for f in stdout DOOR.SYS; do
    if ! cmp -s "$work/same.briskelm/$f" "$work/same.minimal/$f"; then
        echo "whole_run.sh: $f differs between BRISKELM and the minimal program" >&2
        exit 1
    fi
done

# instructions PROGRAM: the instructions of one run (callgrind's "summary:" line).
instructions() {
    out="$work/callgrind.out"
    rm -f "$out"
    (cd "$work/same.briskelm" &&
        printf 'John Smith\r' |
        valgrind --tool=callgrind --callgrind-out-file="$out" "$1" > /dev/null 2> /dev/null)
    awk '/^summary:/ { print $2 }' "$out"
}

# peak_kib PROGRAM: the largest maximum resident set size of RUNS runs, in KiB.
peak_kib() {
    best=0
    i=0
    while [ "$i" -lt "$runs" ]; do
        kib=$(cd "$work/same.briskelm" &&
            printf 'John Smith\r' | /usr/bin/time -f '%M' "$1" 2>&1 > /dev/null | tail -n 1)
        [ "$kib" -gt "$best" ] && best=$kib
        i=$((i + 1))
    done
    echo "$best"
}

b_ins=$(instructions "$briskelm")
m_ins=$(instructions "$minimal")
b_rss=$(peak_kib "$briskelm")
m_rss=$(peak_kib "$minimal")

awk -v bi="$b_ins" -v mi="$m_ins" -v br="$b_rss" -v mr="$m_rss" 'BEGIN {
    printf "%-22s %14s %14s %8s %8s\n", "measure", "briskelm", "minimal", "ratio", "target"
    printf "%-22s %14d %14d %8.2f %8s\n", "instructions", bi, mi, bi / mi, "<= 1.10"
    printf "%-22s %14d %14d %8.2f %8s\n", "peak RSS (KiB)", br, mr, br / mr, "<= 1.10"
}'
