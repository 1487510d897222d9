#!/usr/bin/env bash
# Makes sure the Debian packages the build, the tests and the headless run need are present.
# As root it installs what is missing; as another user it prints the apt-get line and stops.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libsqlite3-dev libmspack-dev mscompress
    libgtest-dev libgmock-dev libbenchmark-dev clang-tidy locales clang libclang-rt-14-dev
    fonts-liberation2 xvfb xauth desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Zeba needs these Debian packages. Install them as root with:" >&2
    echo "  $line" >&2
    exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
