#!/usr/bin/env bash
# Compiles (does not link) every engine, framework and game source with the web toolchain
# (Debian's emscripten: clang 14, libc++ 13), so a C++ feature the browser build lacks fails
# the day it is written. The platform library (SDL, GL, ImGui) is not part of it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="${LAPIDARY_WEB_CHECK_DIR:-$root/build/web-check}"
jobs="${LAPIDARY_WEB_CHECK_JOBS:-$(nproc)}"

command -v emcc >/dev/null || {
    echo "web-compile-check: emcc not found (scripts/install-deps.sh --tests installs emscripten)" >&2
    exit 1
}

# Only the headers the sources need, so the host's C library never mixes in.
include="$out/include"
rm -rf "$include"
mkdir -p "$include" "$out/obj"
cp -r /usr/include/nlohmann /usr/include/glm /usr/include/box2d "$include/"
cp -r /usr/include/recastnavigation/. "$include/"

mapfile -t sources < <(git ls-files -- 'host/*.cpp' 'framework/*.cpp' 'game/*.cpp' |
    grep -v '^host/platform/')

flags=(-std=c++20 -fexceptions -Wall -Wextra -Werror -O0
    -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL
    -DLAPIDARY_FONT_PATH='""'
    -I"$root" -I"$root/game" -isystem "$include")

start=$(date +%s)
export out
failed=0
printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -I{} sh -c '
        source="$1"
        shift
        object="$out/obj/$(echo "$source" | tr / _).o"
        emcc "$@" -c "$source" -o "$object" 2>"$object.log" && exit 0
        echo "web-compile-check: $source does not compile with emcc:" >&2
        cat "$object.log" >&2
        exit 1' _ {} "${flags[@]}" || failed=1
echo "web-compile-check: ${#sources[@]} sources in $(($(date +%s) - start)) s with $jobs jobs"
exit "$failed"
