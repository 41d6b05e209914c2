#!/usr/bin/env bash
# Makes the screenshots the AppStream metadata lists (packaging/metainfo.xml), with the game
# itself: a headless run of the player bot plays to a point in the game, then the game opens
# that progress offscreen (no display needed), lets the bot play on for a few seconds so that
# the floor is busy, and saves a picture. 16:9, as software centres show them.
#
#   scripts/screenshots.sh [OUT_DIR]   (default packaging/screenshots, the ones shipped)
#
# The shipped ones are published with the site (web/build_site.mjs puts them at
# /screenshots/NAME.png, the addresses the metadata's <screenshot> entries name).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-packaging/screenshots}"
program=build/release/lapidary
if [ ! -x "$program" ]; then
    echo "Building the game first."
    cmake --preset release >/dev/null
    cmake --build --preset release --target lapidary
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME SECONDS_OF_PLAY [GAME OPTIONS...]
shot() {
    local name="$1" seconds="$2"
    shift 2
    local data="$work/$name"
    if [ "$seconds" -gt 0 ]; then
        # The bot ends with 1 when the game is not finished within the time: that is the point.
        local code=0
        "$program" --headless --autoplay --seconds "$seconds" --data-dir "$data" \
            >"$work/$name.log" 2>&1 || code=$?
        if [ "$code" -gt 1 ]; then
            cat "$work/$name.log" >&2
            echo "screenshots.sh: the bot's run for $name failed ($code)" >&2
            exit 1
        fi
    fi
    SDL_VIDEODRIVER=offscreen "$program" --autoplay --frames 240 --size 1280x720 \
        --data-dir "$data" --screenshot "$out/$name.png" "$@" >/dev/null
    echo "  $out/$name.png"
}

echo "Making the screenshots into $out:"
shot first-steps 0
shot busy-workshop 900
shot grown-shop 6000
