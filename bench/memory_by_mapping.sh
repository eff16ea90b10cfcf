#!/bin/sh
# Where the memory of a redirected run goes: the resident KiB of each mapping at exit, read from
# /proc/self/smaps by a preloaded library's destructor, for BRISKELM, the minimal program
# (bench/minimal_door.cpp) and the minimal program that ends by one exception thrown and caught,
# as end_program ends every run of BRISKELM. One run of each:
#   printf 'John Smith\r' | PROGRAM > /dev/null
#
#   bench/memory_by_mapping.sh [BRISKELM]
#
# BRISKELM defaults to build/briskelm. The mappings are named by file and permissions
# (r-xp is code, r--p read-only data and tables); the program measured is the-program, anonymous
# mappings are [anon]. The figures move by a block of 64 KiB here and there from run to run.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
briskelm=$(realpath "${1:-build/briskelm}")
command -v g++ > /dev/null || { echo "memory_by_mapping.sh: g++ is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same flags as bench/whole_run.sh gives the minimal program.
flags="-std=c++20 -O2 -g -DNDEBUG -Wall -Wextra -Wpedantic -Wl,-z,relro,-z,now"
# shellcheck disable=SC2086  # the flags are words
g++ $flags -o "$work/minimal" "$here/minimal_door.cpp"
# shellcheck disable=SC2086
g++ $flags -DMINIMAL_ENDS_BY_EXCEPTION -o "$work/minimal_exception" "$here/minimal_door.cpp"
cat > "$work/smaps_at_exit.cpp" <<'CPP'
#include <cstdio>
#include <cstdlib>
// Copies /proc/self/smaps to $SMAPS_OUT when the process exits.
__attribute__((destructor)) static void copy_smaps() {
    const char* out = std::getenv("SMAPS_OUT");
    if (out == nullptr) return;
    std::FILE* in = std::fopen("/proc/self/smaps", "r");
    std::FILE* to = std::fopen(out, "w");
    if (in == nullptr || to == nullptr) return;
    char line[512];
    while (std::fgets(line, sizeof line, in) != nullptr) std::fputs(line, to);
    std::fclose(in);
    std::fclose(to);
}
CPP
g++ -shared -fPIC -O2 -o "$work/smaps_at_exit.so" "$work/smaps_at_exit.cpp"

# kib_by_mapping NAME PROGRAM: "file permissions KiB" for each mapping of one run.
kib_by_mapping() {
    mkdir -p "$work/run.$1"
    (cd "$work/run.$1" && printf 'John Smith\r' |
        LD_PRELOAD="$work/smaps_at_exit.so" SMAPS_OUT="$work/$1.smaps" "$2" > /dev/null)
    awk '/^[0-9a-f]+-[0-9a-f]+ / {
             name = NF >= 6 ? $6 : "[anon]"; sub(".*/", "", name)
             if (name == "briskelm" || name ~ /^minimal/) name = "the-program"
             key = name " " $2
             if (!(key in kib)) order[n++] = key
             kib[key] += 0
         }
         /^Rss:/ { kib[key] += $2 }
         END { for (i = 0; i < n; i++) print order[i], kib[order[i]] }' "$work/$1.smaps"
}
kib_by_mapping briskelm "$briskelm" > "$work/b"
kib_by_mapping minimal "$work/minimal" > "$work/m"
kib_by_mapping exception "$work/minimal_exception" > "$work/e"

awk 'FNR == 1 { file++ }
     { key = $1 " " $2; if (!(key in seen)) { seen[key] = 1; order[n++] = key } kib[file, key] = $3 }
     END {
         printf "%-36s %9s %9s %9s %11s\n", "mapping", "briskelm", "minimal", "more", "+exception"
         for (i = 0; i < n; i++) {
             k = order[i]; b = kib[1, k] + 0; m = kib[2, k] + 0; e = kib[3, k] + 0
             if (b == 0 && m == 0 && e == 0) continue
             printf "%-36s %9d %9d %+9d %11d\n", k, b, m, b - m, e
             tb += b; tm += m; te += e
         }
         printf "%-36s %9d %9d %+9d %11d\n", "total", tb, tm, tb - tm, te
     }' "$work/b" "$work/m" "$work/e"
