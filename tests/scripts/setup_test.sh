#!/usr/bin/env bash
# The set-up asks each make target's Debian packages and no others: installing the program never
# brings the test or packaging tools onto a machine. scripts/setup runs with nothing installed
# and as a user (stand-ins for dpkg-query and id), so it only prints what it would install.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh" "$@"

mkdir "$scratch/bin"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$scratch/bin/id"
chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/id"

# The packages scripts/setup asks for, one a line, sorted; "exit N" when it asks for none.
asked_for() {
  local out rc=0
  out=$(PATH="$scratch/bin:$PATH" "$source_dir/scripts/setup" "$@" 2>&1) || rc=$?
  if [ "$rc" -ne 1 ]; then echo "exit $rc"; return; fi
  sed -n 's/^  sudo apt-get install //p' <<<"$out" | tr ' ' '\n' | sort
}
sorted() { printf '%s\n' "$@" | sort; }

program=(g++ cmake make pkg-config libtelnet-dev nlohmann-json3-dev)
build=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev libncurses-dev)
test_tools=(tmux strace valgrind clang libclang-rt-14-dev clang-format clang-tidy mandoc man-db
            groff-base python3 screen)
package=(dpkg-dev file lintian)
bench=(luit)

# Groups given -> the packages asked for.
check_groups() {  # $1: the groups, space-separated; the rest: the packages expected
  local groups=$1
  shift
  local got
  # shellcheck disable=SC2086  # the groups are words
  got=$(asked_for $groups)
  [ "$got" = "$(sorted "$@")" ] ||
    fail "scripts/setup $groups asks for:"$'\n'"$got"$'\n'"expected:"$'\n'"$(sorted "$@")"
}
check_groups program "${program[@]}"
check_groups build "${program[@]}" "${build[@]}"
check_groups test "${program[@]}" "${build[@]}" "${test_tools[@]}"
check_groups package "${program[@]}" "${package[@]}"
check_groups matrix xvfb xdotool imagemagick python3 python3-pil fonts-dejavu-core dbus xterm \
  rxvt-unicode stterm pterm mlterm kitty xfce4-terminal lxterminal konsole screen tmux
check_groups bench "${program[@]}" "${build[@]}" "${bench[@]}"
check_groups "build test" "${program[@]}" "${build[@]}" "${test_tools[@]}"
check_groups "" "${program[@]}" "${build[@]}" "${test_tools[@]}" "${package[@]}"
got=$(asked_for nonsense)
[ "$got" = "exit 2" ] || fail "scripts/setup nonsense: $got, expected exit 2"

# A make target -> the groups its set-up names (make -n prints the commands and runs none); a
# set-up without a group is every group.
check_target() {  # $1: the target; $2: the groups expected, sorted and space-separated
  local got
  got=$(make -n -s -C "$source_dir" "$1" BUILD="$scratch/build" PROGRAM_BUILD="$scratch/program" \
          ASAN_BUILD="$scratch/asan" GCC_RELEASE_BUILD="$scratch/gcc" CLANG_BUILD="$scratch/clang" |
        sed -n 's|^scripts/setup$|program build test package|p; s|^scripts/setup ||p' |
        tr ' ' '\n' | sort -u | tr '\n' ' ')
  [ "${got% }" = "$2" ] || fail "make $1 sets up groups '${got% }', expected '$2'"
}
# target   groups
while read -r target groups; do check_target "$target" "$groups"; done <<'TABLE'
build      build
run        program
install    program
deb        package program
test       build test
format     test
tidy       build test
sanitize   test
fuzz       test
compilers  test
TABLE

# As root, while another apt holds the package lock: the set-up waits, saying for what, and goes
# on once the lock is free; it gives up when the lock stays held past SETUP_LOCK_WAIT seconds;
# any other failure of apt-get ends it at once. A stand-in apt-get finds the lock held for its
# first $held_calls calls.
mkdir "$scratch/root"
printf '#!/bin/sh\nexit 1\n' >"$scratch/root/dpkg-query"
printf '#!/bin/sh\necho 0\n' >"$scratch/root/id"
cat >"$scratch/root/apt-get" <<'STANDIN'
#!/bin/sh
calls=$(($(cat "$APT_CALLS" 2>/dev/null || echo 0) + 1))
echo "$calls" >"$APT_CALLS"
if [ "$calls" -le "$HELD_CALLS" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 42 (apt-get)"
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend)"
  exit 100
fi
[ "$FAIL_OTHERWISE" = 1 ] && { echo "E: Unable to locate package g++"; exit 100; }
exit 0
STANDIN
chmod +x "$scratch/root/dpkg-query" "$scratch/root/id" "$scratch/root/apt-get"
while_locked() {  # $1: calls that find the lock held; $2: SETUP_LOCK_WAIT; $3: 1 to fail after
  rm -f "$scratch/calls"
  PATH="$scratch/root:$PATH" APT_CALLS="$scratch/calls" HELD_CALLS=$1 SETUP_LOCK_WAIT=$2 \
    FAIL_OTHERWISE=${3:-0} "$source_dir/scripts/setup" program 2>&1
}
out=$(while_locked 1 60) || fail "the set-up failed once the lock was free: $out"
grep -q 'waiting (up to 60 s) .*lock /var/lib/dpkg/lock-frontend. It is held by process 42' \
  <<<"$out" || fail "the set-up does not say what it waits for: $out"
[ "$(cat "$scratch/calls")" = 3 ] || fail "apt-get called $(cat "$scratch/calls") times, not 3"
if out=$(while_locked 99 0); then fail "the set-up went on while the lock was held"; fi
grep -q 'gave up after 0 s: could not get lock /var/lib/dpkg/lock-frontend' <<<"$out" ||
  fail "the set-up does not say what it gave up on: $out"
if out=$(while_locked 0 60 1); then fail "the set-up went on after apt-get failed"; fi
grep -q 'Unable to locate package g++' <<<"$out" || fail "apt-get's error is not shown: $out"
[ "$(cat "$scratch/calls")" = 1 ] || fail "a failure other than the lock was tried again"

[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
