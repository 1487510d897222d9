#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the code that needs no window system: the
# shared helpers, the core folders, the database layer and engine, the build tools and the
# fuzz targets.
# Widget code is left out, as Qt's headers would make the run cost as much as the build, and
# so are the tests, whose test framework would make it cost twice what the code under test
# does (scripts/tidy.sh --tests checks them too).
# Any finding fails. Needs the compile commands of a configured build (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEBA_BUILD_DIR:-$root/build}
folders='base|db|engine|app/core|rda/core|ingredients/core|log/core|controls/[a-z]+/core|csv/core|backup/core|print/core'
folders+='|tools/empty_log|tools/make_ingredients|tests/fuzz|setup/core'
if [ "${1:-}" = --tests ]; then
    folders+='|tests/(base|rda|ingredients|log|data|engine)'
    folders+='|tests/setup/(install_service|install_flow|prog_man)_test'
fi
# The compile commands without the precompiled test headers, which are GCC's and which clang
# cannot read; clang-tidy parses the headers themselves.
mkdir -p "$build/tidy"
sed -E 's# -Winvalid-pch##g; s# -include [^ "]*cmake_pch\.hxx##g' "$build/compile_commands.json" \
    >"$build/tidy/compile_commands.json"
if ! run-clang-tidy -p "$build/tidy" -j "$(nproc)" -quiet "^$root/($folders)/" >"$build/tidy.log" 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E "(warning|error):" | sort -u >&2 ||
        cat "$build/tidy.log" >&2
    echo "clang-tidy found problems (log: $build/tidy.log)" >&2
    exit 1
fi
echo "clang-tidy: no findings"
