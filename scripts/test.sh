#!/usr/bin/env bash
# The test command: installs what is missing, builds with warnings as errors, checks the
# window-free code with clang-tidy, and runs every test with CTest; then builds once more
# with the address and undefined-behaviour sanitizers and runs every test again (set
# ZEBA_SANITIZER_PASS=0 to skip that second pass); then runs every fuzz target over its seed
# corpus and for a few seconds (ZEBA_FUZZ_PASS=0 skips that).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

run_tests() {
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 \
        --parallel "$(nproc)")
}

build=${ZEBA_BUILD_DIR:-$root/build}
ZEBA_CMAKE_ARGS="-DZEBA_WERROR=ON ${ZEBA_CMAKE_ARGS:-}" "$root/scripts/build.sh"
ZEBA_BUILD_DIR="$build" "$root/scripts/tidy.sh"
run_tests "$build"

if [ "${ZEBA_SANITIZER_PASS:-1}" != 0 ]; then
    echo "Second pass: address and undefined-behaviour sanitizers"
    ZEBA_BUILD_DIR="$build-sanitize" ZEBA_BUILD_TYPE=Debug \
        ZEBA_CMAKE_ARGS="-DZEBA_SANITIZE=ON -DZEBA_BUILD_BENCH=OFF -DZEBA_WERROR=ON" \
        "$root/scripts/build.sh"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_tests "$build-sanitize"
fi

if [ "${ZEBA_FUZZ_PASS:-1}" != 0 ]; then
    echo "Fuzz targets: seed corpora, then a few seconds each"
    "$root/scripts/fuzz.sh" --check
fi
