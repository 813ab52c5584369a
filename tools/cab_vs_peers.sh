#!/usr/bin/env bash
# Times whole cabinet extractions by our host (cabhost with the Kestrune
# plug-in) against 7-Zip (`7z x`, Debian p7zip-full), cabextract, cat and
# dd bs=1M, into a tmpfs folder and a disk folder, and prints each peer's
# median time over ours (above 1: we are faster).
#
#   tools/cab_vs_peers.sh [build dir, default build-perf] [runs, default 9]
#
# The cabinets come from `cab_bench --save` (a release build): a 243 MB
# stored cabinet of one file, a 30 MB package in one LZX:21 folder (file
# table stepping backwards, and in order), 3,284 files in folders in one
# MSZIP folder, and an LZX:21 cabinet of a few kilobytes. The commands run
# in turn, round after round, in a new order each round (the same from run
# to run), into a warm target; one round before the timed ones is not counted. In
# tmpfs all commands write into one folder, each replacing the files the one
# before it wrote: the pages a command frees are what the next one gets, so
# no command keeps its own from round to round. On disk each command has its
# own folder that the earlier rounds left filled: a command replacing files
# another has just written would wait for their write-back. The small cabinet
# gets nine times the rounds: its runs are mostly process start, and the
# machine's load shows in them most. The stored cabinet is also extracted by
# `cab_floor`, the least a checked extraction does: our read sizes, the same
# checksum, one writev per run (and, as "mapped", the blocks checked and
# written from a mapping of the cabinet instead of read). Folders: CAB_TMPFS
# (default /dev/shm) and CAB_DISK (default /var/tmp); CAB_ONLY=text limits
# the run to the cases whose title holds it; CAB_CABINETS=folder takes the
# cabinets saved there before.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-perf}
runs=${2:-9}
tmpfs=${CAB_TMPFS:-/dev/shm}
disk=${CAB_DISK:-/var/tmp}

for tool in 7z cabextract python3; do
    command -v "$tool" > /dev/null || { echo "cab_vs_peers: $tool is missing (apt-get install p7zip-full cabextract python3)" >&2; exit 2; }
done
[ -x "$build/bin/cabhost" ] && [ -x "$build/perf/cab/cab_bench" ] && [ -x "$build/perf/cab/cab_floor" ] ||
    { echo "cab_vs_peers: build cabhost, Kestrune, cab_bench and cab_floor in $build first" >&2; exit 2; }

work_tmpfs=$(mktemp -d "$tmpfs/cab_vs_peers.XXXXXX")
work_disk=$(mktemp -d "$disk/cab_vs_peers.XXXXXX")
trap 'rm -rf "$work_tmpfs" "$work_disk"' EXIT
if [ -n "${CAB_CABINETS:-}" ]; then
    ln -s "$(cd "$CAB_CABINETS" && pwd)" "$work_tmpfs/cabs"
else
    mkdir "$work_tmpfs/cabs"
    "$build/perf/cab/cab_bench" --save="$work_tmpfs/cabs" > /dev/null
fi

python3 - "$build/bin/cabhost" "$build/perf/cab/cab_floor" "$work_tmpfs" "$work_disk" "$runs" "${CAB_ONLY:-}" <<'EOF'
import os, random, statistics, subprocess, sys, time

cabhost, floor, tmpfs, disk, runs, only = sys.argv[1:5] + [int(sys.argv[5]), sys.argv[6]]
cabs = os.path.join(tmpfs, "cabs")

def commands(cab, out, copies, shared):
    """Our host and its peers, each extracting `cab` into the folder `out`
    (`shared`) or into its own folder under it."""
    path = os.path.join(cabs, cab)
    def folder(name):
        f = out if shared else os.path.join(out, name)
        os.makedirs(f, exist_ok=True)
        return f
    c = {
        "ours": [cabhost, path, folder("ours") + "/"],
        "7-Zip": ["7z", "x", "-y", "-o" + folder("7z"), path],
        "cabextract": ["cabextract", "-q", "-d", folder("cabextract"), path],
    }
    if copies:  # the stored cabinet's one file copied whole, and a bare checked extraction
        c["cat"] = ["sh", "-c", 'exec cat "$0" > "$1"', path, os.path.join(folder("cat"), "package.bin")]
        c["dd bs=1M"] = ["dd", "if=" + path, "of=" + os.path.join(folder("dd"), "package.bin"), "bs=1M",
                         "status=none"]
        c["bare floor"] = [floor, path, folder("floor")]
        c["bare floor, mapped"] = [floor, "--map", path, folder("mapped")]
    return c

# title, cabinet, target base, copies too, rounds per run asked (a run of a
# few milliseconds is mostly process start and scheduling: more rounds)
cases = [
    ("stored 243 MB, tmpfs", "package_stored_x8.cab", tmpfs, True, 1),
    ("stored 243 MB, disk", "package_stored_x8.cab", disk, True, 1),
    ("LZX:21 package, table steps back, tmpfs", "package_lzx21.cab", tmpfs, False, 1),
    ("LZX:21 package, table steps back, disk", "package_lzx21.cab", disk, False, 1),
    ("LZX:21 package, in order, tmpfs", "package_lzx21_inorder.cab", tmpfs, False, 1),
    ("LZX:21 small (3 KB), tmpfs", "lzx21_small.cab", tmpfs, False, 9),
    ("MSZIP 3,284 files, tmpfs", "mszip_many.cab", tmpfs, False, 1),
    ("MSZIP 3,284 files, disk", "mszip_many.cab", disk, False, 1),
]

print(f"{runs} interleaved runs per command (more where a run takes milliseconds), medians; "
      "ratio = peer time / our time (above 1: we are faster)")
for title, cab, base, copies, weight in cases:
    if only and only not in title:
        continue
    out = os.path.join(base, cab.replace(".cab", ""))
    cmds = commands(cab, out, copies, base == tmpfs)
    times = {name: [] for name in cmds}
    for round_ in range(runs * weight + 1):
        # A new order each round (the same from run to run): no command
        # always follows the same one (a mapped 243 MB file torn down, a big
        # unlink, files of its own just replaced) or always runs first.
        order = list(cmds.items())
        random.Random(round_).shuffle(order)
        for name, argv in order:
            start = time.perf_counter()
            done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            if done.returncode != 0:
                sys.exit(f"cab_vs_peers: {name} failed on {cab} ({done.returncode}): {' '.join(argv)}")
            if round_ > 0:
                times[name].append(elapsed)
    ours = statistics.median(times["ours"])
    peers = ", ".join(f"{statistics.median(t) / ours:.2f} x {name}" for name, t in times.items() if name != "ours")
    print(f"{title}: ours {ours * 1000:.1f} ms ({runs * weight} runs); {peers}")
    subprocess.run(["rm", "-rf", out])
EOF
