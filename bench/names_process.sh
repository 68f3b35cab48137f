#!/usr/bin/env bash
# Whole-process timings of the suite on large host folders, each as a ratio
# measured in the same run:
#   1. VTLTREE's browser, time to its first listed screen, on a root of
#      10,000 long names  vs  the same on a root of 10,000 8.3 names
#   2. the browser on a root of 100,000 entries (half long mixed-case names)
#      vs  ls of that root
#   3. VTLTREE's builder, all four types, over 100,000 files in 1,000 folders
#      under the root  vs  find -type f for the four types
#   4. the same over a two-level tree of 100,000 files (100 x 10 folders)
#   5. VTLEDIT's record editor: the cost of one Down or Up key with 10,000
#      other files (long names) in the data folder  vs  with none
# Every folder name is long, so every search goes through aliases. The trees
# are made two seconds before the timings start: a folder changed in the last
# two seconds is read again for every lookup (see common/dos/name_lookup.h).
# Uses hyperfine (installed with apt-get when missing and possible).
#
#   bench/names_process.sh [build directory]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
bin=$build/bin
maker=$build/bench/maint_bench
runs=${RUNS:-10}
for f in "$bin/vtltree" "$bin/vtledit" "$maker"; do
    [[ -x $f ]] || { echo "missing $f: build first" >&2; exit 1; }
done
if ! command -v hyperfine >/dev/null && command -v apt-get >/dev/null; then
    (apt-get install -y hyperfine >/dev/null 2>&1 ||
        { apt-get update >/dev/null 2>&1 && apt-get install -y hyperfine >/dev/null 2>&1; }) || true
fi
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vtlnames-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "making the trees in $work ..." >&2
python3 - "$work" <<'PY'
import os, sys
w = sys.argv[1]
def touch(p):
    open(p, 'w').close()
for d in ('c', 'long', 'short', 'big', 'flat', 'deep', 'edit-none', 'edit-full'):
    os.makedirs(os.path.join(w, d))
for i in range(10000):
    touch(f'{w}/long/a rather long photo name {i:05d}.jpeg')
    touch(f'{w}/short/P{i:07d}.JPG')
    touch(f'{w}/edit-full/another file of the folder {i:05d}.txt')
for i in range(100000):
    touch(f'{w}/big/' + (f'Mixed Case Entry {i:06d}.Txt' if i % 2 else f'f{i:06d}.txt'))
# One file in ten is a program, spread over the four types.
types = ['exe', 'com', 'bat', 'bas']
def files(d):
    for f in range(100):
        touch(f'{d}/file {f:03d}.' + (types[f // 10 % 4] if f % 10 == 0 else 'jpg'))
for a in range(1000):
    os.mkdir(f'{w}/flat/folder number {a:04d}')
    files(f'{w}/flat/folder number {a:04d}')
for a in range(100):
    for b in range(10):
        os.makedirs(f'{w}/deep/level one {a:03d}/level two {b:02d}')
        files(f'{w}/deep/level one {a:03d}/level two {b:02d}')
PY
for d in edit-none edit-full; do
    "$maker" --write-menu "$work/$d"
    mkdir -p "$work/$d/PROG" && : >"$work/$d/PROG/PROG.EXE"
done
sleep 2.1

token=BENCH001
common="VTL_CONSOLE=headless VTL_TOKEN=$token VTL_DRIVE_C=$work/c VTL_VIDEO=$work/video.mem \
VTL_TONES=$work/tones VTL_SOUND=off"
printf 'd<Enter>' >"$work/browse.keys"
printf 'D<Enter>abce' >"$work/build.keys"
: >"$work/none.keys"
printf 'a' >"$work/open.keys"
moves=$(for i in $(seq 10); do printf '<Down>%.0s' $(seq 99); printf '<Up>%.0s' $(seq 99); done)
printf 'a%s' "$moves" >"$work/moves.keys"
nmoves=1980

tree() { # drive D, mode, keys
    echo "cd $work/c && env $common VTL_DRIVE_D=$work/$1 VTL_KEYS=$work/$3.keys $bin/vtltree '$token $2'"
}
editor() { # data folder, keys
    echo "cd $work/$1 && env VTL_CONSOLE=headless VTL_DRIVE_C=$work/$1 VTL_VIDEO=$work/video.mem \
VTL_SOUND=off VTL_KEYS=$work/$2.keys $bin/vtledit KVELDRON"
}
four="-type f \\( -iname '*.bas' -o -iname '*.bat' -o -iname '*.com' -o -iname '*.exe' \\)"

# mean seconds of each command, in the order given
means() {
    hyperfine -i -w 2 -r "$runs" --export-json "$work/out.json" "$@" >/dev/null 2>&1
    python3 -c 'import json,sys; print(" ".join("%.6f" % r["mean"] for r in json.load(open(sys.argv[1]))["results"]))' "$work/out.json"
}
row() { # label, ours, theirs, target
    awk -v l="$1" -v a="$2" -v b="$3" -v t="$4" \
        'BEGIN { printf "| %s | %.1f ms | %.1f ms | %.2f | <= %s |\n", l, a * 1000, b * 1000, a / b, t }'
}

echo "| comparison | suite | reference | ratio | target |"
echo "|---|---|---|---|---|"
read -r a b <<<"$(means "$(tree long 'FLOC 0' browse)" "$(tree short 'FLOC 0' browse)")"
row "browser, 10,000 long names vs 10,000 8.3 names" "$a" "$b" 2
read -r a b <<<"$(means "$(tree big 'FLOC 0' browse)" "ls $work/big")"
row "browser, 100,000 entries vs ls" "$a" "$b" 2
read -r a b <<<"$(means "$(tree flat BUILD build)" "find $work/flat $four")"
row "builder, 1,000 folders of 100 files vs find" "$a" "$b" 2
read -r a b <<<"$(means "$(tree deep BUILD build)" "find $work/deep $four")"
row "builder, two levels, 100,000 files vs find" "$a" "$b" 2
read -r f0 fn n0 nn <<<"$(means "$(editor edit-full open)" "$(editor edit-full moves)" \
    "$(editor edit-none open)" "$(editor edit-none moves)")"
awk -v f0="$f0" -v fn="$fn" -v n0="$n0" -v nn="$nn" -v m="$nmoves" 'BEGIN {
    full = (fn - f0) / m; none = (nn - n0) / m
    printf "| record editor, one Down or Up, 10,000 other files vs none | %.3f ms | %.3f ms | %.2f | <= 1.5 |\n",
        full * 1000, none * 1000, full / none }'
