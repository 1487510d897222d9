#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer and the address and
# undefined-behaviour sanitizers into build-fuzz/ (or $ZEBA_FUZZ_BUILD_DIR) and runs them
# side by side.
#   scripts/fuzz.sh [seconds] [target...]  each target (default: all) for that long (default
#                                          60); inputs that reach new code are kept in
#                                          build-fuzz/corpus/<target>/ for the next run
#   scripts/fuzz.sh --check                each target over its seed corpus, then a few seconds
#                                          ($ZEBA_FUZZ_CHECK_SECONDS, default 3): the test
#                                          command's step
# ZEBA_FUZZ_JOBS=n runs n processes of each target side by side, sharing its corpus (the
# figures are their sums). A failing input is kept as build-fuzz/crash-<target>-<hash>; run it
# again with
#   build-fuzz/bin/fuzz_<target> <file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEBA_FUZZ_BUILD_DIR:-$root/build-fuzz}

check=0
seconds=60
if [ "${1:-}" = --check ]; then
    check=1
    seconds=${ZEBA_FUZZ_CHECK_SECONDS:-3}
    shift
elif [ $# -gt 0 ]; then
    seconds=$1
    shift
fi

mkdir -p "$build"
if ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEBA_FUZZ=ON >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    echo "Configuring the fuzz build failed (log: $build/configure.log)" >&2
    exit 1
fi
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 || {
    cat "$build/build.log" >&2
    echo "Building the fuzz targets failed" >&2
    exit 1
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets <"$build/fuzz_targets.txt"
fi

jobs=${ZEBA_FUZZ_JOBS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for t in "${targets[@]}"; do
    if [ "$check" = 1 ]; then
        corpus=$work/corpus-$t # new inputs of a check are not kept
    else
        corpus=$build/corpus/$t
    fi
    mkdir -p "$corpus" "$work/$t"
    parallel=()
    if [ "$jobs" -gt 1 ]; then
        parallel=(-jobs="$jobs" -workers="$jobs") # each job logs to fuzz-<n>.log of its folder
    fi
    (cd "$work/$t" && exec "$build/bin/fuzz_$t" "${parallel[@]}" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/crash-$t-" \
        "$corpus" "$root/tests/fuzz/corpus/$t" >"$work/$t.log" 2>&1) &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    logs=("$work/$t.log")
    if [ "$jobs" -gt 1 ]; then
        logs=("$work/$t"/fuzz-*.log)
        cat "${logs[@]}" >>"$work/$t.log"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${logs[@]}" |
        awk '{ sum += $1 } END { if (NR) print sum }')
    cp "$work/$t.log" "$build/fuzz-$t.log"
    if [ "$status" = 0 ]; then
        echo "fuzz $t: ${runs:-?} runs in ${seconds} s ($jobs process(es)), no failure"
    else
        failed=1
        echo "fuzz $t: FAILED (exit $status); log: $build/fuzz-$t.log" >&2
        grep -E "ERROR|SUMMARY|broke its promise|Test unit written" "$work/$t.log" | head -20 >&2
    fi
done
exit "$failed"
