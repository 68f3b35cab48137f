#!/usr/bin/env bash
# Whole-process timings of VTLFM on a data file of 32767 records (3.7 MB),
# each beside copying the same file and flushing the copy to disk:
#   1. compaction with pointer build (FM 1 0 1)  vs  cp + sync of the copy
#   2. sort of a 100-item menu (FM 0 1 0)        vs  cp + sync of the copy
# Every VTLFM run starts from the same data file. Uses hyperfine (installed
# with apt-get when missing and possible), else a plain timing loop.
#
#   bench/maint_process.sh [build directory]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
vtlfm=$build/bin/vtlfm
maker=$build/bench/maint_bench
runs=${RUNS:-15}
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
# The command lines go into small scripts: the encoded name is no UTF-8, and
# hyperfine takes only UTF-8 arguments.
printf '%s\n' "cd $drive && exec env $run_env $vtlfm '$token FM 1 0 1 X'" >"$work/compact.sh"
printf '%s\n' "cd $drive && exec env $run_env $vtlfm '$token FM 0 1 0 $sortname'" >"$work/sort.sh"
compact="bash $work/compact.sh"
sort="bash $work/sort.sh"
copy="cp $work/original.dat $work/copy.dat && sync $work/copy.dat"

if ! command -v hyperfine >/dev/null && command -v apt-get >/dev/null; then
    (apt-get install -y hyperfine >/dev/null 2>&1 ||
        { apt-get update >/dev/null 2>&1 && apt-get install -y hyperfine >/dev/null 2>&1; }) || true
fi

# mean seconds of one command, by the plain loop
loop_mean() {
    local cmd=$1 total=0 start end
    for ((i = 0; i < runs; i++)); do
        bash -c "$restore"
        start=$(date +%s%N)
        bash -c "$cmd" >/dev/null
        end=$(date +%s%N)
        total=$((total + end - start))
    done
    awk -v t="$total" -v n="$runs" 'BEGIN { printf "%.6f", t / n / 1e9 }'
}

compare() {
    local label=$1 cmd=$2 csv=$work/$1.csv mine base
    if command -v hyperfine >/dev/null; then
        hyperfine --style basic --warmup 2 --runs "$runs" --prepare "$restore" \
            --export-csv "$csv" -n "vtlfm $label" "$cmd" -n "cp + sync" "$copy" >&2
        mine=$(awk -F, 'NR == 2 { print $2 }' "$csv")
        base=$(awk -F, 'NR == 3 { print $2 }' "$csv")
    else
        mine=$(loop_mean "$cmd")
        base=$(loop_mean "$copy")
    fi
    awk -v l="$label" -v m="$mine" -v b="$base" \
        'BEGIN { printf "%-12s vtlfm %8.2f ms   cp+sync %8.2f ms   ratio %.2f\n", l, m * 1000, b * 1000, m / b }'
}

compare compaction "$compact"
compare sort "$sort"
