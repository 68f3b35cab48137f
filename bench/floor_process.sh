#!/usr/bin/env bash
# Large host folders against the floor of reading them, each row a ratio of
# two commands timed in turn in the same hyperfine run (warm cache on both
# sides), on a tmpfs and on the disk's file system:
#   - VTLTREE's browser, time to its first listed screen, on one folder of
#     N long names sharing one prefix, of N 8.3 names, of N mixed names
#     (varied words, prefixes and extensions, as in folders of photos,
#     music and documents) and of N numbered names (a short stem, a number
#     of up to 7 digits, a 4-letter extension)  vs  `ls -f` of it and the bare
#     getdents64 walker (bench/dir_walk.cpp --one), for N in $SIZES;
#     with the peak memory of both (GNU time's maximum resident size);
#   - VTLTREE's builder, all four types, on four shapes (two levels, wide,
#     deep, long names)  vs  `find -type f` of the same types and the walker.
# Under both naming rules (VTL_NAMES=stable and dosbox).
#
#   bench/floor_process.sh [build directory]
#   SIZES="10000 100000 300000 1000000" RUNS=5 PLACES="/dev/shm /tmp" RULES="stable dosbox"
#   FORMS="long short mixed numbered" SHAPES="two-level wide deep long"
#   An empty SIZES, FORMS or SHAPES (SIZES=) runs none of its rows.
#   BEFORE=<an earlier vtltree>: its builder is timed in the same runs as the
#   builder's, on a row "builder before, <shape>" after each builder row.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
bin=$build/bin
walk=$build/bench/dir_walk
runs=${RUNS:-5}
sizes=${SIZES-10000 100000 300000 1000000}
places=${PLACES:-/dev/shm ${TMPDIR:-/tmp}}
rules=${RULES:-stable dosbox}
forms=${FORMS-long short mixed numbered}
shapes=${SHAPES-two-level wide deep long}
for f in "$bin/vtltree" "$walk"; do
    [[ -x $f ]] || { echo "missing $f: build first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }
timer=$(command -v /usr/bin/time || true)

token=BENCH001
printf 'd<Enter>' >"${TMPDIR:-/tmp}/vtlfloor-browse.keys"
printf 'D<Enter>abce' >"${TMPDIR:-/tmp}/vtlfloor-build.keys"
four="-type f \\( -iname '*.bas' -o -iname '*.bat' -o -iname '*.com' -o -iname '*.exe' \\)"

means() { # commands...: mean seconds of each, in the order given
    hyperfine -i -w 1 -r "$runs" --export-json "$work/out.json" "$@" >/dev/null 2>&1
    python3 -c 'import json,sys; print(" ".join("%.6f" % r["mean"] for r in json.load(open(sys.argv[1]))["results"]))' "$work/out.json"
}
peak() { # shell command: the largest resident size of its processes, in MB
    [[ -n $timer ]] || { echo "-"; return; }
    "$timer" -f %M -o "$work/peak" bash -c "$1" >/dev/null 2>&1 || true
    tail -n 1 "$work/peak" | awk '{ printf "%.1f", $1 / 1024 }'
}
before=${BEFORE:-}
[[ -z $before || -x $before ]] || { echo "BEFORE=$before is no program" >&2; exit 1; }
row() { # label, seconds of the suite, of ls/find, of the walker, MB of the suite, of ls/find
    awk -v p="$fs" -v r="$rule" -v l="$1" -v a="$2" -v b="$3" -v w="$4" -v ma="$5" -v mb="$6" \
        'BEGIN { printf "| %s | %s | %s | %.1f ms | %.1f ms | %.1f ms | %.2f | %.2f | %s | %s |\n",
        p, r, l, a * 1000, b * 1000, w * 1000, a / b, a / w, ma, mb }'
}
tree() { # rule, drive D, mode, keys[, program]
    echo "cd $work/c && env VTL_NAMES=$1 VTL_CONSOLE=headless VTL_TOKEN=$token \
VTL_DRIVE_C=$work/c VTL_DRIVE_D=$2 VTL_VIDEO=$work/video.mem VTL_TONES=$work/tones \
VTL_SOUND=off VTL_KEYS=${TMPDIR:-/tmp}/vtlfloor-$4.keys ${5:-$bin/vtltree} '$token $3'"
}

make_flat() { # folder, count, long|short|mixed
    python3 - "$@" <<'PY'
import os, random, sys
d, n, form = sys.argv[1], int(sys.argv[2]), sys.argv[3]
os.makedirs(d)
words = ('amber falcon quiet river notes report summer winter holiday beach '
         'garden project draft final copy letter invoice budget meeting minutes '
         'song track live remix album cover scan photo family birthday party '
         'trip mountain city night morning old new backup test data level map '
         'save game music video school homework chapter story picture sketch').split()
exts = ['txt', 'doc', 'docx', 'jpg', 'jpeg', 'png', 'mp3', 'flac', 'pdf', 'zip',
        'exe', 'bat', 'c', 'h', 'cpp', 'html', 'tar.gz', 'xlsx', 'wav', 'dat']
rand = random.Random(18)
def mixed():    # a varied name, the same ones on every run
    k = rand.random()
    ext = rand.choice(exts)
    if k < 0.15:    # a camera's or a program's numbered names
        return f'{rand.choice(["IMG", "DSC", "Scan", "track"])}_{rand.randrange(10**6):06d}.{ext}'
    if k < 0.25:    # an 8.3 name
        return f'{rand.choice(words)[:6].upper()}{rand.randrange(100):02d}.{ext[:3].upper()}'
    parts = [rand.choice(words) for _ in range(rand.randint(1, 4))]
    if rand.random() < 0.6:
        parts.append(str(rand.randrange(10 ** rand.randint(1, 5))))
    name = ' '.join(parts)
    if rand.random() < 0.2:
        name = name.title()
    return f'{name}.{ext}'
def numbered():  # as a scanner's or a camera's names, in no order
    stem = rand.choice(['f', 'img', 'dsc', 'p', 'scan'])
    return f'{stem}{rand.randrange(10 ** 7)}.{rand.choice(["jpeg", "tiff", "html", "docx"])}'
seen = set()
for i in range(n):
    if form == 'long':
        name = f'a rather long photo name {i:07d}.jpeg'
    elif form == 'short':
        name = f'P{i:07d}.JPG'
    elif form == 'numbered':    # short stems, scattered numbers, 4-letter extensions
        name = numbered()
        while name.lower() in seen:
            name = numbered()
        seen.add(name.lower())
    else:
        name = mixed()
        while name.lower() in seen:
            name = mixed()
        seen.add(name.lower())
    os.close(os.open(os.path.join(d, name), os.O_CREAT | os.O_WRONLY, 0o644))
PY
}
make_shape() { # folder, shape
    python3 - "$@" <<'PY'
import os, sys
root, shape = sys.argv[1], sys.argv[2]
types = ['exe', 'com', 'bat', 'bas']
def files(d, n, stem):
    for f in range(n):
        ext = types[f // 10 % 4] if f % 10 == 0 else 'jpg'
        os.close(os.open(f'{d}/{stem} {f:06d}.{ext}', os.O_CREAT | os.O_WRONLY, 0o644))
os.makedirs(root)
if shape == 'two-level':    # 100 x 10 folders of 100 files
    for a in range(100):
        for b in range(10):
            d = f'{root}/level one {a:03d}/level two {b:02d}'
            os.makedirs(d); files(d, 100, 'file')
elif shape == 'wide':       # 5,000 folders of 20 files
    for a in range(5000):
        d = f'{root}/folder number {a:05d}'
        os.makedirs(d); files(d, 20, 'file')
elif shape == 'deep':       # 30 levels of 3,000 files
    d = root
    for a in range(30):
        d = f'{d}/level {a:02d}'
        os.makedirs(d); files(d, 3000, 'file')
elif shape == 'long':       # 10 folders of 30,000 long names
    for a in range(10):
        d = f'{root}/a folder of long names {a:02d}'
        os.makedirs(d); files(d, 30000, 'a rather long name of a program file')
PY
}

echo "| place | rule | comparison | suite | ls -f / find | walker | ratio to ls/find | ratio to walker | suite MB | ls/find MB |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for place in $places; do
    work=$(mktemp -d "$place/vtlfloor-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/c"
    # The file system by its own name ("ext4", where stat says "ext2/ext3");
    # of mounts stacked on one place, the last is the one seen there.
    fs=$(findmnt -n -o FSTYPE -T "$place" 2>/dev/null | tail -n 1 || stat -f -c %T "$place")
    for n in $sizes; do
        for form in $forms; do
            echo "making $n $form names in $work ..." >&2
            make_flat "$work/flat" "$n" "$form"
            sleep 2.1
            for rule in $rules; do
                read -r a b w <<<"$(means "$(tree "$rule" "$work/flat" 'FLOC 0' browse)" \
                    "ls -f $work/flat" "$walk --one $work/flat")"
                ma=$(peak "$(tree "$rule" "$work/flat" 'FLOC 0' browse)")
                mb=$(peak "ls -f $work/flat")
                row "browser, $n $form names" "$a" "$b" "$w" "$ma" "$mb"
            done
            rm -rf "$work/flat"
        done
    done
    for shape in $shapes; do
        echo "making the $shape tree in $work ..." >&2
        make_shape "$work/tree" "$shape"
        sleep 2.1
        for rule in $rules; do
            earlier=()
            [[ -n $before ]] && earlier=("$(tree "$rule" "$work/tree" BUILD build "$before")")
            read -r a b w e <<<"$(means "$(tree "$rule" "$work/tree" BUILD build)" \
                "find $work/tree $four" "$walk $work/tree" "${earlier[@]}")"
            ma=$(peak "$(tree "$rule" "$work/tree" BUILD build)")
            mb=$(peak "find $work/tree $four")
            row "builder, $shape" "$a" "$b" "$w" "$ma" "$mb"
            [[ -n $before ]] || continue
            me=$(peak "${earlier[0]}")
            row "builder before, $shape" "$e" "$b" "$w" "$me" "$mb"
        done
        rm -rf "$work/tree"
    done
    rm -rf "$work"
done
