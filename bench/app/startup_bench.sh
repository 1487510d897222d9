#!/usr/bin/env bash
# Start-up of zeba2 to a painted main window, timed as a whole process: the shipped foods and a
# log of each size in a scratch data folder of its own (the shipped empty log, and logs of
# 6,000, 60,000 and 600,000 records over one, ten and a hundred years), the program's headless
# run (it shows its window, saves a picture of the first painted frame, closes and exits),
# measured with /usr/bin/time -v. The sizes take turns in every round, so that each is compared
# with the empty log in the same run. Prints each run, the medians of wall time and peak memory,
# and each log's medians against the empty log's.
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
mkdir -p "$work/bin" "$work/run"
cp "$build/bin/zeba2" "$build/bin/libzebaengine.so" "$work/bin/"
sizes=(empty 6000 60000 600000)
for size in "${sizes[@]}"; do
    mkdir -p "$work/data-$size"
    cp "$build"/shipped/* "$work/data-$size/"
    case $size in
    empty) ;;
    6000) (cd "$work/data-$size" && rm -f FEATEN.DB && "$build/bin/make_log" FEATEN.DB 2016 365 6000 >/dev/null) ;;
    60000) (cd "$work/data-$size" && rm -f FEATEN.DB && "$build/bin/make_log" FEATEN.DB >/dev/null) ;;
    600000) (cd "$work/data-$size" && rm -f FEATEN.DB && "$build/bin/make_log" FEATEN.DB 2016 36500 600000 >/dev/null) ;;
    esac
done

declare -A times rss
for i in $(seq 1 "$runs"); do
    for size in "${sizes[@]}"; do
        rm -f "$work/shot.png"
        (cd "$work/data-$size" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" \
            ZEBA_WIN_INI="$work/win.ini" ZEBA_SCREENSHOT="$work/shot.png" \
            /usr/bin/time -v "$work/bin/zeba2" 2>"$work/time.txt" >/dev/null) || {
            cat "$work/time.txt" >&2
            exit 1
        }
        [ -s "$work/shot.png" ] || { echo "no picture of the main window" >&2; exit 1; }
        wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
        seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.3f", s }' <<<"$wall")
        times[$size]+="$seconds "
        rss[$size]+="$kb "
        printf 'run %d, %s log: %s s, %d MiB\n' "$i" "$size" "$seconds" $((kb / 1024))
    done
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# shellcheck disable=SC2086
empty_time=$(median ${times[empty]})
# shellcheck disable=SC2086
empty_kb=$(median ${rss[empty]})
for size in "${sizes[@]}"; do
    # shellcheck disable=SC2086
    t=$(median ${times[$size]})
    # shellcheck disable=SC2086
    kb=$(median ${rss[$size]})
    printf '%-7s log, median of %d runs: %s s to the painted main window (%.2fx the empty log), peak memory %d MiB (%.2fx)\n' \
        "$size" "$runs" "$t" "$(awk -v a="$t" -v b="$empty_time" 'BEGIN { print a / b }')" \
        $((kb / 1024)) "$(awk -v a="$kb" -v b="$empty_kb" 'BEGIN { print a / b }')"
done
