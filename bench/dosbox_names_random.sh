#!/usr/bin/env bash
# Many random folders against the real DOSBox: runs the random differential
# test of DOSBox's names (tests/dos/dosbox_random_test.cpp) over COUNT seeds
# from FIRST, eight seeds to one DOSBox run, on tmpfs (/dev/shm) and on the
# file system of TMPDIR (default /tmp). It stops at the first batch that
# disagrees and leaves that batch's trees in place, naming them.
#
#   bench/dosbox_names_random.sh [COUNT [FIRST [build directory]]]
#   (default: 500 seeds from 1, build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-500}
first=${2:-1}
build=$(cd "${3:-$here/build}" && pwd)
tests=$build/tests/dos_tests
[[ -x $tests ]] || { echo "missing $tests: build first" >&2; exit 1; }
command -v dosbox >/dev/null || { echo "dosbox is not installed" >&2; exit 1; }
VTL_DOSBOX_RANDOM="$count:$first" exec "$tests" \
    --gtest_filter='DosboxRandomTest.*' --gtest_brief=1
