#!/usr/bin/env bash
# Whole-process timings of VTLFM on a data file of 32767 records (3.7 MB),
# each beside copying the same file and flushing the copy to disk:
#   1. compaction with pointer build (FM 1 0 1)  vs  cp + sync of the copy
#   2. sort of a 100-item menu (FM 0 1 0)        vs  cp + sync of the copy
# Every run starts from the same data file; VTLFM and the copy run in turn.
#
#   bench/maint_process.sh [build directory]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
vtlfm=$build/bin/vtlfm
maker=$build/bench/maint_bench
runs=${RUNS:-30}
for f in "$vtlfm" "$maker"; do
    [[ -x $f ]] || { echo "missing $f: build first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vtlfm-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
drive=$work/c
"$maker" --write-data "$drive" >/dev/null
cp "$drive/MAINMENU.DAT" "$work/original.dat"
: >"$work/keys"

token=BENCH001
# The menu "Sort Me" in the name encoding: a capital mark before each capital.
sortname=$(printf '\xeeSort \xeeMe')
run_env="VTL_CONSOLE=headless VTL_TOKEN=$token VTL_DRIVE_C=$drive VTL_VIDEO=$work/video.mem \
VTL_KEYS=$work/keys VTL_TONES=$work/tones VTL_SOUND=off"
restore="cp $work/original.dat $drive/MAINMENU.DAT && rm -f $drive/MAINMENU.BAK $drive/MENUNME.FIL $drive/MENUNME.BAK"
# VTLFM runs in the drive with the settings of a run, started as cp is, by a
# shell. The sort's command line goes into a small script (one more shell
# for it): the encoded name is no UTF-8.
export $run_env
cd "$drive"
printf '%s\n' "exec $vtlfm '$token FM 0 1 0 $sortname'" >"$work/sort.sh"
compact="$vtlfm '$token FM 1 0 1 X'"
sort="bash $work/sort.sh"
copy="cp $work/original.dat $work/copy.dat && sync $work/copy.dat"

# Milliseconds of `$1` and of `$2`, run in turn, each run after the data
# file was laid out again (not counted): the load of a shared machine falls
# on both alike, and the ratio is measured in one run. Prints the mean and
# the median of each.
interleaved() {
    local a=$1 b=$2 i start end
    : >"$work/a.ms"
    : >"$work/b.ms"
    for ((i = 0; i < runs + 2; i++)); do
        bash -c "$restore"
        start=$EPOCHREALTIME
        bash -c "$a" >/dev/null 2>&1
        end=$EPOCHREALTIME
        ((i >= 2)) && awk -v s="$start" -v e="$end" 'BEGIN { print (e - s) * 1000 }' >>"$work/a.ms"
        bash -c "$restore"
        start=$EPOCHREALTIME
        bash -c "$b" >/dev/null 2>&1
        end=$EPOCHREALTIME
        ((i >= 2)) && awk -v s="$start" -v e="$end" 'BEGIN { print (e - s) * 1000 }' >>"$work/b.ms"
    done
    for f in a b; do
        sort -n "$work/$f.ms" | awk '{ t[NR] = $1; sum += $1 }
            END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; print sum / NR, m }'
    done
}

compare() {
    local label=$1 cmd=$2 stats
    stats=$(interleaved "$cmd" "$copy" | tr '\n' ' ')
    awk -v l="$label" -v s="$stats" 'BEGIN {
        split(s, v, " ")
        printf "%-12s vtlfm %7.2f ms   cp+sync %7.2f ms   ratio %.2f (means)\n", l, v[1], v[3], v[1] / v[3]
        printf "%-12s vtlfm %7.2f ms   cp+sync %7.2f ms   ratio %.2f (medians)\n", l, v[2], v[4], v[2] / v[4]
    }'
}

compare compaction "$compact"
compare sort "$sort"
