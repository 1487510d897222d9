#!/usr/bin/env bash
# Configures and builds everything (programs, tools, shipped data, tests) into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEBA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZEBA_BUILD_TYPE:-RelWithDebInfo}" \
    ${ZEBA_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
