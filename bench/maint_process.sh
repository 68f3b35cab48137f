#!/usr/bin/env bash
# Whole-process timings of VTLFM on a data file of 32767 records (3.7 MB),
# each beside copying the same file and flushing the copy to disk:
#   1. compaction with pointer build (FM 1 0 1)  vs  cp + sync of the copy
#   2. sort of a 100-item menu (FM 0 1 0)        vs  cp + sync of the copy
#   3. the same sort of the menu already in order vs cp + sync of the copy
#   4. the floor of the sort, done in place: the scan's reading and the
#      records that move written where they lie (maint_bench
#      --sort-in-place)                          vs  cp + sync of the copy
#   5. the sort (2)                              vs  the floor (4)
#   6. with BEFORE=<another vtlfm>: its compaction, sort and sort in order
#      against cp + sync, and this vtlfm's against its, to tell a change's
#      gain under load
# Every run starts from the same data file; the two sides run in turn.
# Each row ends with the file system and the naming rule it was measured
# under: every place in PLACES (a tmpfs and the disk's file system by
# default), under each rule in RULES (VTL_NAMES=stable and dosbox).
#
#   bench/maint_process.sh [build directory]   (default: build)
#   RUNS=30 PLACES="/dev/shm /tmp" RULES="stable dosbox" BEFORE=<vtlfm>
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
vtlfm=$build/bin/vtlfm
maker=$build/bench/maint_bench
runs=${RUNS:-30}
places=${PLACES:-/dev/shm ${TMPDIR:-/tmp}}
rules=${RULES:-stable dosbox}
before=${BEFORE:+$(cd "$(dirname "$BEFORE")" && pwd)/$(basename "$BEFORE")}
for f in "$vtlfm" "$maker" ${before:+"$before"}; do
    [[ -x $f ]] || { echo "missing $f: build first" >&2; exit 1; }
done

token=BENCH001
work=
trap '[[ -z $work ]] || rm -rf "$work"' EXIT

# The data file each run starts from: as made, or with "Sort Me" in order.
restoreFrom() {
    echo "cp $1 $drive/MAINMENU.DAT && rm -f $drive/MAINMENU.BAK $drive/MENUNME.FIL $drive/MENUNME.BAK"
}

# Milliseconds of `$1` and of `$2`, run in turn, each run after the data
# file was laid out again from `$3` (not counted): the load of a shared
# machine falls on both alike, and the ratio is measured in one run. Prints
# the mean and the median of each.
interleaved() {
    local a=$1 b=$2 restore i start end
    restore=$(restoreFrom "$3")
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

# compare LABEL COMMAND [REFERENCE [DATA]]: COMMAND against REFERENCE (cp +
# sync by default), each run starting from DATA (the file as made).
compare() {
    local label=$1 cmd=$2 reference=${3:-$copy} data=${4:-$work/original.dat} stats
    local names="vtlfm   cp+sync"
    [[ $reference == "$inplace" ]] && names="vtlfm   floor"
    [[ $cmd == "$inplace" ]] && names="floor   cp+sync"
    [[ -n $before && $reference == "$before"* ]] && names="vtlfm   before"
    stats=$(interleaved "$cmd" "$reference" "$data" | tr '\n' ' ')
    awk -v l="$label" -v s="$stats" -v n="$names" -v t="$fs $rule" 'BEGIN {
        split(s, v, " "); split(n, w, " ")
        printf "%-14s %s %7.2f ms   %s %7.2f ms   ratio %.2f (means)   %s\n", l, w[1], v[1], w[2], v[3], v[1] / v[3], t
        printf "%-14s %s %7.2f ms   %s %7.2f ms   ratio %.2f (medians)   %s\n", l, w[1], v[2], w[2], v[4], v[2] / v[4], t
    }'
}

for place in $places; do
    work=$(mktemp -d "$place/vtlfm-bench-XXXXXX")
    fs=$(df --output=fstype "$place" | tail -n 1)
    drive=$work/c
    "$maker" --write-data "$drive" >/dev/null
    cp "$drive/MAINMENU.DAT" "$work/original.dat"
    : >"$work/keys"
    # VTLFM runs in the drive with the settings of a run, started as cp
    # is, by a shell. The encoded name is no UTF-8: it stands in the
    # command in bash's $'...' form, so that no second shell is started.
    export VTL_CONSOLE=headless VTL_TOKEN=$token VTL_DRIVE_C=$drive VTL_VIDEO=$work/video.mem \
        VTL_KEYS=$work/keys VTL_TONES=$work/tones VTL_SOUND=off
    cd "$drive"
    compact="$vtlfm '$token FM 1 0 1 X'"
    sort="$vtlfm \$'$token FM 0 1 0 \\xeeSort \\xeeMe'"
    inplace="$maker --sort-in-place"
    copy="cp $work/original.dat $work/copy.dat && sync $work/copy.dat"
    for rule in $rules; do
        export VTL_NAMES=$rule
        bash -c "$(restoreFrom "$work/original.dat")"
        bash -c "$sort"
        cmp -s "$drive/MAINMENU.DAT" "$work/original.dat" && { echo "the sort changed nothing" >&2; exit 1; }
        cp "$drive/MAINMENU.DAT" "$work/sorted.dat"

        compare compaction "$compact"
        compare sort "$sort"
        compare "sort in order" "$sort" "$copy" "$work/sorted.dat"
        compare "in place" "$inplace"
        compare "sort/floor" "$sort" "$inplace"
        if [[ -n $before ]]; then
            old_compact="$before '$token FM 1 0 1 X'"
            old_sort="$before \$'$token FM 0 1 0 \\xeeSort \\xeeMe'"
            compare "compaction, before" "$old_compact"
            compare "compaction/before" "$compact" "$old_compact"
            compare "sort, before" "$old_sort"
            compare "sort/before" "$sort" "$old_sort"
            compare "in order, before" "$old_sort" "$copy" "$work/sorted.dat"
            compare "in order/before" "$sort" "$old_sort" "$work/sorted.dat"
        fi
    done
    cd /
    rm -rf "$work"
    work=
done
