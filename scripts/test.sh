#!/usr/bin/env bash
# The test command: installs what is missing, builds with warnings as errors, checks the
# window-free code with clang-tidy, and runs every test with CTest; then builds the code
# without windows once more with the address and undefined-behaviour sanitizers and runs its
# tests again (ZEBA_SANITIZE_WINDOWS=1 takes the window code and its tests into that pass
# too, ZEBA_SANITIZER_PASS=0 skips it); then runs every fuzz target over its seed corpus and
# for a few seconds (ZEBA_FUZZ_PASS=0 skips that).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

run_tests() {
    local dir=$1
    shift
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 \
        --parallel "$(nproc)" "$@")
}

build=${ZEBA_BUILD_DIR:-$root/build}
ZEBA_CMAKE_ARGS="-DZEBA_WERROR=ON ${ZEBA_CMAKE_ARGS:-}" "$root/scripts/build.sh"
ZEBA_BUILD_DIR="$build" "$root/scripts/tidy.sh"
run_tests "$build"

if [ "${ZEBA_SANITIZER_PASS:-1}" != 0 ]; then
    echo "Second pass: address and undefined-behaviour sanitizers"
    # The window code is Qt's objects on our data code; leaving it out halves the pass, which
    # keeps the command within its time on a two-core machine.
    window_free=ON
    only=(-LE window -E '_NOT_BUILT$')
    if [ "${ZEBA_SANITIZE_WINDOWS:-0}" != 0 ]; then
        window_free=OFF
        only=()
    fi
    ZEBA_BUILD_DIR="$build-sanitize" ZEBA_BUILD_TYPE=Debug ZEBA_CMAKE_ARGS="-DZEBA_SANITIZE=ON \
-DZEBA_BUILD_BENCH=OFF -DZEBA_WERROR=ON -DZEBA_WINDOW_FREE_ONLY=$window_free" \
        "$root/scripts/build.sh"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_tests "$build-sanitize" "${only[@]}"
fi

if [ "${ZEBA_FUZZ_PASS:-1}" != 0 ]; then
    echo "Fuzz targets: seed corpora, then a few seconds each"
    "$root/scripts/fuzz.sh" --check
fi
