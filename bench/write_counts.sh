#!/bin/sh
# The write calls of BRISKELM, counted by strace:
#   1. a redirected run (printf 'John Smith\r' | briskelm > file): the writes to standard output,
#      whose bytes must equal, in order, those of the minimal program (bench/minimal_door.cpp),
#      and the calls on DOOR.SYS (the cut, then one data write at close);
#   2. an interactive run in a pseudo-terminal, the name typed one key at a time by
#      briskelm_typist: the writes to the terminal before the first key, for each key, and
#      from Enter to the end; and the calls on DOOR.SYS;
#   3. a paste of 255 characters (the longest line) in one write to the pseudo-terminal: the
#      reads that took it and the updates written for it, up to the Enter that follows.
#
#   bench/write_counts.sh [BRISKELM] [TYPIST]
#
# BRISKELM defaults to build/briskelm, TYPIST to build/bench/briskelm_typist.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
briskelm=$(realpath "${1:-build/briskelm}")
typist=$(realpath "${2:-build/bench/briskelm_typist}")
command -v strace > /dev/null || { echo "write_counts.sh: strace is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -g -DNDEBUG -o "$work/minimal_door" "$here/minimal_door.cpp"

# door_sys_calls LOG: the calls that cut or write DOOR.SYS.
door_sys_calls() {
    awk '/^(ftruncate|write)\([0-9]+<[^>]*\/DOOR\.SYS>/ {
        split($0, call, "(")
        n = $NF
        printf "  %s%s\n", call[1], (call[1] == "write" ? " of " n " bytes" : " to 0")
    }' "$1"
}

printf '%s\n' "Redirected run: printf 'John Smith\\r' | briskelm > file"
mkdir "$work/redirected" "$work/minimal"
(cd "$work/redirected" && printf 'John Smith\r' |
    strace -y -e trace=write,ftruncate -o "$work/redirected.log" "$briskelm" > stdout)
(cd "$work/minimal" && printf 'John Smith\r' | "$work/minimal_door" > stdout)
awk '/^write\(1</ { n++; bytes += $NF } END {
    printf "  standard output: %d write calls, %d bytes\n", n, bytes }' "$work/redirected.log"
if cmp -s "$work/redirected/stdout" "$work/minimal/stdout"; then
    echo "  the same bytes in the same order as the minimal program"
else
    echo "  standard output DIFFERS from the minimal program's"
fi
echo "  DOOR.SYS:"
door_sys_calls "$work/redirected.log"

echo
echo "Interactive run in an 80x25 pseudo-terminal, 'John Smith' typed key by key"
mkdir "$work/interactive"
(cd "$work/interactive" &&
    "$typist" 'John Smith' strace -y -s 256 -e trace=read,write,ftruncate \
        -o "$work/interactive.log" "$briskelm")
# Each read of a key from the terminal starts a new stretch; the writes to the terminal are
# counted per stretch.
awk '
    function flush() {
        if (label != "") printf "  %-18s %3d write calls %6d bytes%s\n", label, n, bytes, shown
    }
    BEGIN { label = "title and question" }
    /^read\(0<\/dev\/pts/ && $NF > 0 {
        flush()
        match($0, /"[^"]*"/)
        label = "key " substr($0, RSTART, RLENGTH)
        n = 0; bytes = 0; shown = ""
        next
    }
    /^write\([0-9]+<\/dev\/pts/ {
        n++; bytes += $NF
        if (label ~ /^key/) {
            match($0, /"[^"]*"/)
            shown = shown "  " substr($0, RSTART, RLENGTH)
        }
    }
    END { flush() }
' "$work/interactive.log"
awk '/^write\([0-9]+<\/dev\/pts/ { n++; bytes += $NF } END {
    printf "  whole run: %d write calls, %d bytes\n", n, bytes }' "$work/interactive.log"
echo "  DOOR.SYS:"
door_sys_calls "$work/interactive.log"

echo
echo "A paste of 255 characters in an 80x25 pseudo-terminal, then Enter"
mkdir "$work/paste"
paste=$(printf '%0254d' 0 | tr 0 p)z
(cd "$work/paste" &&
    "$typist" --paste "$paste" strace -y -s 64 -e trace=read,write \
        -o "$work/paste.log" "$briskelm")
# From the first read of the paste to the read of Enter.
awk '
    /^read\(0<\/dev\/pts/ && $NF > 0 {
        if ($0 ~ /"\\r"/) { pasting = 0; next }
        if (!started) started = 1
        if (pasting || started == 1) { reads++; bytes_in += $NF; pasting = 1; started = 2 }
        next
    }
    pasting && /^write\([0-9]+<\/dev\/pts/ { updates++; bytes += $NF }
    END {
        printf "  %d reads took %d bytes; %d updates written, %d bytes\n", reads, bytes_in, updates,
            bytes
    }
' "$work/paste.log"
