#!/usr/bin/env bash
# Every speed and memory target of the large-folder and VTLFM work, measured
# in one run: bench/floor_process.sh (the browser and the builder against
# `ls -f`, `find` and the bare walker, on a tmpfs and on the disk, under both
# naming rules) and bench/maint_process.sh (VTLFM against cp + sync), then a
# table of each target with the figures that judge it.
#
#   bench/targets.sh [build directory]
#   RUNS=3 MAINT_RUNS=100 and the settings of floor_process.sh (SIZES,
#   PLACES, RULES, SHAPES) choose what runs; OUT=<folder> keeps the outputs.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/vtltargets-XXXXXX")}
mkdir -p "$out"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
RUNS=${RUNS:-3} "$here/bench/floor_process.sh" "$build" | tee "$out/floor.md"
RUNS=${MAINT_RUNS:-100} "$here/bench/maint_process.sh" "$build" | tee "$out/maint.txt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 - "$out/floor.md" "$out/maint.txt" <<'PY'
import re, sys
rows = []
for line in open(sys.argv[1]):
    cells = [c.strip() for c in line.strip().strip('|').split('|')]
    if len(cells) != 10 or not cells[3].endswith(' ms'):
        continue
    place, rule, what = cells[0], cells[1], cells[2]
    ms = lambda c: float(c.split()[0])
    num = lambda c: float(c) if c not in ('-', '') else None
    rows.append(dict(place=place, rule=rule, what=what, suite=ms(cells[3]),
                     ref=ms(cells[4]), walker=ms(cells[5]), r_ref=num(cells[6]),
                     r_walk=num(cells[7]), mb=num(cells[8])))
verdicts = []
def judge(target, figure, ok):
    verdicts.append((target, figure, 'met' if ok else 'NOT met'))
browsers = {}
for r in rows:
    m = re.match(r'browser, (\d+) (\w+) names', r['what'])
    if m:
        n, form = int(m.group(1)), m.group(2)
        browsers[(r['place'], r['rule'], form, n)] = r
        judge(f"browser <= 2x ls -f: {r['place']} {r['rule']} {n} {form}", f"{r['r_ref']:.2f}",
              r['r_ref'] <= 2)
        if n == 300000 and r['mb'] is not None:
            judge(f"browser <= 32 MB at 300,000: {r['place']} {r['rule']} {form}", f"{r['mb']:.1f} MB",
                  r['mb'] <= 32)
    elif r['what'].startswith('builder, '):
        shape = r['what'][len('builder, '):]
        judge(f"builder <= 1.5x find: {r['place']} {r['rule']} {shape}", f"{r['r_ref']:.2f}",
              r['r_ref'] <= 1.5)
        judge(f"builder <= 2x walker: {r['place']} {r['rule']} {shape}", f"{r['r_walk']:.2f}",
              r['r_walk'] <= 2)
for (place, rule, form, n), r in sorted(browsers.items()):
    big = browsers.get((place, rule, form, n * 10))
    if big:
        judge(f"browser 10x entries <= 12x time: {place} {rule} {form} {n} -> {n * 10}",
              f"{big['suite'] / r['suite']:.1f}x (ls -f {big['ref'] / r['ref']:.1f}x)",
              big['suite'] / r['suite'] <= 12)
limits = {'compaction': 1.1, 'sort': 1.15, 'sort in order': 0.6}
for line in open(sys.argv[2]):
    m = re.match(r'(\S.*?)\s+vtlfm .* ratio ([\d.]+) \((means|medians)\)\s*(.*)', line)
    if m and m.group(1) in limits:
        label, ratio, kind, where = m.group(1), float(m.group(2)), m.group(3), m.group(4).strip()
        judge(f"VTLFM {label} <= {limits[label]} x cp + sync ({kind}){': ' + where if where else ''}",
              f"{ratio:.2f}", ratio <= limits[label])
print('| target | figure | |')
print('|---|---|---|')
for t, f, v in verdicts:
    print(f'| {t} | {f} | {v} |')
missed = sum(v != 'met' for _, _, v in verdicts)
print(f'\n{len(verdicts) - missed} of {len(verdicts)} targets met')
PY
