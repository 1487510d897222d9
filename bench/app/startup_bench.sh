#!/usr/bin/env bash
# Start-up of zeba2 to a painted main window, timed as a whole process: the shipped foods and a
# ten-year log of 60,000 records in a scratch data folder, the program's headless run (it
# shows its window, saves a picture of the first painted frame, closes and exits), measured
# with /usr/bin/time -v. Prints each run and the median of wall time and peak memory.
#
#   bench/app/startup_bench.sh [runs]        (build in $ZEBA_BUILD_DIR, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZEBA_BUILD_DIR:-$root/build}
runs=${1:-7}
for f in "$build/bin/zeba2" "$build/bin/make_log" "$build/bin/libzebaengine.so"; do
    [ -e "$f" ] || { echo "missing $f: build first (scripts/build.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program beside its engine in a folder of its own, so its zeba.ini is the bench's.
mkdir -p "$work/bin" "$work/data" "$work/run"
cp "$build/bin/zeba2" "$build/bin/libzebaengine.so" "$work/bin/"
cp "$build"/shipped/* "$work/data/"
rm -f "$work/data/FEATEN.DB"
(cd "$work/data" && "$build/bin/make_log" FEATEN.DB >/dev/null)

times=()
rss=()
for i in $(seq 1 "$runs"); do
    rm -f "$work/shot.png"
    (cd "$work/data" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" \
        ZEBA_WIN_INI="$work/win.ini" ZEBA_SCREENSHOT="$work/shot.png" \
        /usr/bin/time -v "$work/bin/zeba2" 2>"$work/time.txt" >/dev/null) || {
        cat "$work/time.txt" >&2
        exit 1
    }
    [ -s "$work/shot.png" ] || { echo "no picture of the main window" >&2; exit 1; }
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.3f", s }' <<<"$wall")
    times+=("$seconds")
    rss+=("$kb")
    printf 'run %d: %s s, %d MiB\n' "$i" "$seconds" $((kb / 1024))
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf 'median of %d runs: %s s to the painted main window, peak memory %d MiB\n' "$runs" \
    "$(median "${times[@]}")" $(($(median "${rss[@]}") / 1024))
