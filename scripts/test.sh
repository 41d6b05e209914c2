#!/usr/bin/env bash
# Builds everything and runs the test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen
ctest --preset release -j "$(nproc)"
