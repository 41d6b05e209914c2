#!/usr/bin/env bash
# Builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The same unity batches as the test command (scripts/test.sh says why), so running one after
# the other rebuilds nothing.
cmake --preset release -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build --preset release --target lapidary
exec ./build/release/lapidary "$@"
