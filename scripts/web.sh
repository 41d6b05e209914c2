#!/usr/bin/env bash
# The game in the browser. Builds the site build/web/ (the page, the game's files under hashed
# names, manifest, icons, service worker, and a .br and .gz beside each file) with Debian's
# emscripten and serves it on 127.0.0.1 for a browser on this machine. The same build makes the
# headless game for node (build/web-build/lapidary_node.js). The icons are rendered by the
# desktop program (build/release/lapidary, built here if it is not yet).
#
#   scripts/web.sh [--port N]   build, then serve build/web/ (default port 8021)
#   scripts/web.sh --build      build only
#   scripts/web.sh --test       build, then run the web tests (node headless, the site's files;
#                               the browser test too where the page is built)
#
# build/web/ is a static site: docs/web.md says what a host must send with it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=serve
port=8021
while [ $# -gt 0 ]; do
    case "$1" in
    --build) mode=build ;;
    --test) mode=test ;;
    --port)
        port="${2:?--port needs a number}"
        shift
        ;;
    -h | --help)
        sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown option $1 (see scripts/web.sh --help)" >&2
        exit 2
        ;;
    esac
    shift
done

command -v emcc >/dev/null || {
    echo "web.sh: emcc not found (scripts/install-deps.sh --tests installs emscripten)" >&2
    exit 1
}
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${LAPIDARY_WEB_JOBS:-$(nproc)}"
build="$root/build/web-build"
site="$root/build/web"

start=$(date +%s)
LAPIDARY_WEB_JOBS="$jobs" bash scripts/web-libs.sh "$build/libs"
# The Closure Compiler from npm (web/closure/): Debian's is from 2013 and reads no newer
# JavaScript than emscripten writes. Installed once; again only when the lock changes.
closure="$build/closure"
if ! cmp -s web/closure/package-lock.json "$closure/package-lock.json" ||
    [ ! -x "$closure/node_modules/.bin/google-closure-compiler" ]; then
    mkdir -p "$closure"
    cp web/closure/package.json web/closure/package-lock.json "$closure/"
    (cd "$closure" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
fi
export EM_CLOSURE_COMPILER="$closure/node_modules/.bin/google-closure-compiler"
if [ ! -f "$build/build.ninja" ]; then
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null
fi
cmake --build "$build" -j "$jobs"

# The desktop program renders the page's icons, as it does the desktop's.
native="${LAPIDARY_NATIVE:-$root/build/release/lapidary}"
if [ ! -x "$native" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target lapidary
fi
if [ -f "$build/page/index.js" ]; then
    if [ ! -f "$build/icons/web/icon-512.png" ] || [ "$native" -nt "$build/icons/web/icon-512.png" ]; then
        SDL_VIDEODRIVER=offscreen "$native" --write-icons "$build/icons" >/dev/null
    fi
    node web/build_site.mjs "$build/page" "$build/icons/web" "$site"
fi
echo "web.sh: built in $(($(date +%s) - start)) s"

case "$mode" in
build) ;;
test)
    # The node run is compared with the desktop program's.
    tests=(tests/web/node_headless_test.mjs)
    [ ! -f "$site/index.html" ] ||
        tests+=(tests/web/site_test.mjs tests/web/browser_test.mjs tests/web/blocked_storage_test.mjs
            tests/web/panel_layout_test.mjs)
    # The browser tests' files run at once, and each would install puppeteer-core into the same
    # folder the first time: install it here, once, before they start.
    if [ -f "$site/index.html" ] && [ -x "${CHROMIUM:-/usr/bin/chromium}" ]; then
        node --input-type=module \
            -e 'import("./tests/web/browser_support.mjs").then((m) => m.loadPuppeteer())'
    fi
    LAPIDARY_NATIVE="$native" LAPIDARY_NODE_BUILD="$build/lapidary_node.js" \
        LAPIDARY_WEB_SITE="$site" node --no-experimental-fetch --test "${tests[@]}"
    ;;
serve)
    [ -f "$site/index.html" ] || {
        echo "web.sh: $site/index.html was not built (the browser entry point app/web_main.cpp is missing)" >&2
        exit 1
    }
    echo "web.sh: serving $site on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec node tests/web/serve_site.mjs "$site" "$port"
    ;;
esac
