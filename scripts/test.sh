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
# The same tests once more built with AddressSanitizer and UBSan, the program tests and the
# whole-game autoplay runs among them: a use after free, an overflow, a leak or undefined
# behaviour fails here like a failing test. On 2 cores the build takes about 5 minutes and the
# tests about 3; LAPIDARY_SKIP_SANITIZE=1 leaves it out of a quick local run. Built without debug
# information to keep within CI's time: the reports name functions, and the asan preset (-O0 -g)
# gives the lines when one needs following.
if [ -z "${LAPIDARY_SKIP_SANITIZE:-}" ]; then
    echo "test.sh: the tests again under AddressSanitizer and UBSan (build/sanitize; about 8 minutes on 2 cores)"
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize -j "$(nproc)" --target lapidary lapidary_tests
    ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
        UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
        ctest --preset sanitize -j "$(nproc)"
fi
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
