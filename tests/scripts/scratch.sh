# What the script tests start with, sourced with their SOURCE_DIR: $source_dir; $scratch, a
# directory of their own removed at the exit; and fail, which reports a check that failed and
# goes on to the others, leaving $status for the test's exit.
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; status=1; }
status=0
