#!/usr/bin/env bash
# Configures and builds everything (programs, tools, shipped data, tests) into build/
# (or $ZEBA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEBA_BUILD_DIR:-$root/build}
mkdir -p "$build"
# shellcheck disable=SC2086 # ZEBA_CMAKE_ARGS is a list of arguments
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZEBA_BUILD_TYPE:-RelWithDebInfo}" \
    ${ZEBA_CMAKE_ARGS:-} >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    echo "Configuring the build failed (log: $build/configure.log)" >&2
    exit 1
fi
cmake --build "$build" --parallel "$(nproc)"
