#!/usr/bin/env bash
# Builds the game and its tests and runs the tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${LAPIDARY_DEPS_INSTALLED:-}" ] || bash scripts/install-deps.sh --tests
# Unity batches: the sources share their headers' template instantiations (the JSON and scene
# headers dominate each file's compile), which makes a clean build about three times cheaper,
# and that is what a fresh clone pays. It also means file-local names must differ between the
# .cpp files of a target; the build says so the day two collide.
cmake --preset release -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
# The benchmarks are built here so that they keep compiling, and run on their own (bench/).
cmake --build --preset release -j "$(nproc)" --target lapidary lapidary_tests lapidary_bench
export SDL_VIDEODRIVER=offscreen
ctest --preset release -j "$(nproc)"
# The web build and its tests, wherever the web toolchain is installed (CI always has it).
if command -v emcc >/dev/null || [ -n "${CI:-}" ]; then
    bash scripts/web.sh --test
fi
# The Debian package, judged as distributions judge it (lintian, appstreamcli,
# desktop-file-validate), wherever lintian is installed (CI always has it). It reuses the build
# above: only the package itself is new.
if command -v lintian >/dev/null || [ -n "${CI:-}" ]; then
    LAPIDARY_DEPS_INSTALLED=1 bash scripts/package.sh
fi
