#!/usr/bin/env bash
# The build keeps the layer rules: in a copy of the sources, a lower layer reaching up and an OS
# header in a layer other than posix/ each fail the layer's check with a message naming the
# file, the line and the rule, while the sources as they are pass every layer's check.
# Usage: layer_rules_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh" "$@"

src="$scratch/src"
mkdir "$src"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$src" -xf -
cmake -S "$src" -B "$scratch/out" -DBRISKELM_TESTS=OFF -DBRISKELM_BENCH=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; echo "FAIL: configure" >&2; exit 1; }

check() { cmake --build "$scratch/out" --target "briskelm_$1_includes" >"$scratch/build.log" 2>&1; }

for layer in core terminal posix console files runtime app; do
  check "$layer" || { cat "$scratch/build.log" >&2; fail "$layer/ as it is breaks a layer rule"; }
done

# plant LAYER FILE INCLUDE EXPECTED: the include added to the file fails the layer's check with
# the message expected, and taking it out again passes.
plant() {
  local layer=$1 file=$2 include=$3 expected=$4
  cp "$src/$file" "$scratch/kept"
  printf '%s\n' "$include" >>"$src/$file"
  if check "$layer"; then
    fail "$file with $include passes the check of $layer/"
  elif ! grep -qF -- "$expected" "$scratch/build.log"; then
    cat "$scratch/build.log" >&2
    fail "$file with $include: no message '$expected'"
  fi
  cp "$scratch/kept" "$src/$file"
  check "$layer" || { cat "$scratch/build.log" >&2; fail "$file restored still fails"; }
}

line() { echo $(($(wc -l <"$src/$1") + 1)); }
plant console console/field_parser.cpp '#include "runtime/frame.h"' \
  "console/field_parser.cpp:$(line console/field_parser.cpp): includes \"runtime/frame.h\", a header of runtime/, which is neither console/ nor a layer below it (console, core): a layer includes only its own headers and those of the layers below it (cmake/layers.cmake)"
plant terminal terminal/renderer.cpp '#include <unistd.h>' \
  "terminal/renderer.cpp:$(line terminal/renderer.cpp): includes <unistd.h>, which is not one of the C++ standard library's headers that a layer above the operating system may use: only posix/ and main.cpp include the operating system's headers (cmake/layers.cmake)"
# A header is checked as a source is; the C++ library's own ways to the system count as the
# system's; a header included without its folder cannot be checked.
plant core core/screen.h '#include "terminal/cp437.h"' "core/screen.h:$(line core/screen.h): includes \"terminal/cp437.h\""
for header in cstdio fstream iostream filesystem csignal cstdlib clocale locale ctime thread; do
  plant app app/drop_file.cpp "#include <$header>" "app/drop_file.cpp:$(line app/drop_file.cpp): includes <$header>"
done
plant files files/file_name.cpp '#include "frame.h"' "includes \"frame.h\" without its folder"
# posix/ may include the system's headers and the terminal's, but nothing above it.
plant posix posix/tty/terminal.cpp '#include "console/console.h"' "a header of console/, which is neither posix/"
exit "$status"
