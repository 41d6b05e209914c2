#!/usr/bin/env bash
# Builds the game and its tests and runs the tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${LAPIDARY_DEPS_INSTALLED:-}" ] || bash scripts/install-deps.sh --tests
cmake --preset release >/dev/null
# The benchmarks are built and run on their own (see bench/); the tests need the game and
# the test binary only.
cmake --build --preset release -j "$(nproc)" --target lapidary lapidary_tests
export SDL_VIDEODRIVER=offscreen
ctest --preset release -j "$(nproc)"
# The web build and its tests, wherever the web toolchain is installed (CI always has it).
if command -v emcc >/dev/null || [ -n "${CI:-}" ]; then
    bash scripts/web.sh --test
fi
