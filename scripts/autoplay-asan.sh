#!/usr/bin/env bash
# Plays the whole game with the player bot under AddressSanitizer and UBSan (the asan preset)
# from a new save, checking the invariants after every frame, then kills a second run at a
# random moment and lets the bot finish from its save. Slow (about a quarter of an hour on one
# core), so it runs outside CI. Exits non-zero on any sanitizer report, broken law or
# unfinished run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan -j "${JOBS:-6}" --target lapidary
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bound="${AUTOPLAY_BOUND:-13000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
game=(./build/asan/lapidary --headless --autoplay --check-invariants --seed 1 --seconds "$bound")

echo "autoplay-asan: the whole game from a new save"
start=$(date +%s)
"${game[@]}" --data-dir "$work/whole" --report "$work/whole.json" --timeline "$work/whole.svg"
echo "autoplay-asan: finished in $(( $(date +%s) - start )) s of wall time"

echo "autoplay-asan: killed at a random moment, then resumed"
delay=$(( RANDOM % (( $(date +%s) - start ) * 1000 + 1) ))
"${game[@]}" --data-dir "$work/killed" >/dev/null 2>&1 &
pid=$!
sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "autoplay-asan: killed after $delay ms"
"${game[@]}" --data-dir "$work/killed"
echo "autoplay-asan: clean"
