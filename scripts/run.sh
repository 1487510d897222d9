#!/usr/bin/env bash
# The run command: installs what is missing, builds, prepares the data directory and starts
# zeba2 in it. With no display it runs under a virtual one and saves a picture of the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build=${ZEBA_BUILD_DIR:-$root/build}

# The data directory holds the user's logs and ingredient table. Shipped data files are
# copied in only when no file of that name (in any letter case) is there: the user's data is
# never overwritten.
data=${ZEBA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/zeba}
mkdir -p "$data"
for f in "$build"/shipped/*; do
    [ -e "$f" ] || continue
    name=$(basename "$f")
    # The help file is the program's own, not the user's: it is always brought up to date.
    if [ "$name" = zeba.hlp ] || [ -z "$(find "$data" -maxdepth 1 -iname "$name" -print -quit)" ]; then
        # Copied under another name first: an interrupted copy must not pass for the file
        # and keep the whole one out on the next run.
        cp -p "$f" "$data/.$name.part"
        mv -f "$data/.$name.part" "$data/$name"
    fi
done
cd "$data"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shot="$data/zeba-main-window.png"
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR
        trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    fi
    rm -f "$shot"
    ZEBA_SCREENSHOT="$shot" xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/zeba2"
    [ -s "$shot" ] || { echo "zeba2 did not save a picture of its window" >&2; exit 1; }
    echo "No display: zeba2 ran under a virtual display. Picture of the main window: $shot"
else
    exec "$build/bin/zeba2"
fi
