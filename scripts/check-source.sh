#!/usr/bin/env bash
# Fails when a layer reaches past the one below it, or when a tracked C++ file is not formatted.
#   host/platform/  the only code that includes SDL, GL or ImGui (and its tests)
#   host/           the only code that includes Box2D, Recast or Detour
#   game/, framework/, host/ outside host/platform/: no platform header
# and the layers point down only, app/ > game/ > framework/ > host/:
#   host/ includes no framework or game header, the framework no game header, and nothing
#   below app/ includes the program's own headers (app/, the version the build writes);
#   the game's folders include each other without a circle.
#
# usage: check-source.sh [TREE]   (default: this repository; scripts/check-source-test.sh
#                                 hands it copies with a rule broken on purpose)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

if [ -e .git ]; then
    mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
else
    mapfile -t sources < <(find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \
        -o -name '*.cc' \) -not -path './build/*' | sed 's|^\./||' | sort)
fi
failed=0

# Prints the matching include lines of the given files, and marks the run failed.
reject() {
    local why="$1" pattern="$2"
    shift 2
    [ "$#" -gt 0 ] || return 0
    local found
    if found=$(grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$@"); then
        echo "$why:" >&2
        echo "$found" >&2
        failed=1
    fi
}

windowing='SDL|GL/|GLES|EGL/|KHR/|glad|imgui|backends/imgui'
libraries='box2d/|Box2D/|Recast|Detour|recastnavigation/'
platform_headers='host/platform/'
program_headers='app/|lapidary_version\.h'

outside_host=() engine=() host=() framework=() game=()
for file in "${sources[@]}"; do
    case "$file" in
        host/platform/* | tests/host/platform/*) ;;
        host/*) engine+=("$file") ;;
        *) outside_host+=("$file") ;;
    esac
    case "$file" in
        host/*) host+=("$file") ;;
        framework/*) framework+=("$file") ;;
        game/*) game+=("$file") ;;
    esac
done

reject "SDL, GL or ImGui outside host/platform/" "$windowing" "${engine[@]}" "${outside_host[@]}"
reject "Box2D, Recast or Detour outside host/" "$libraries" "${outside_host[@]}"
reject "a platform header in the engine, the framework or the game" "$platform_headers" \
    "${engine[@]}" "${framework[@]}" "${game[@]}"
reject "the framework or the game included by host/" 'framework/|game/' "${host[@]}"
reject "the game included by the framework" 'game/' "${framework[@]}"
reject "the program's own headers below app/" "$program_headers" \
    "${host[@]}" "${framework[@]}" "${game[@]}"

# The game's folders must form an order: an edge "a b" for every include of game/b/ in game/a/,
# and tsort fails on a circle, naming the folders on it.
if [ "${#game[@]}" -gt 0 ]; then
    edges=$(grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/[^/"]+/' "${game[@]}" |
        sed -E 's|^game/([^/]+)/[^:]*:.*"game/([^/]+)/$|\1 \2|' | awk '$1 != $2' | sort -u || true)
    if [ -n "$edges" ] && ! loops=$(echo "$edges" | tsort 2>&1 >/dev/null); then
        echo "game folders that include each other in a circle:" >&2
        echo "$loops" | awk '
            function show() { if (loop != "") print "  " loop " -> " first }
            /contains a loop/ { show(); loop = ""; next }
            { if (loop == "") { first = $2; loop = $2 } else loop = loop " -> " $2 }
            END { show() }' | sort -u >&2
        failed=1
    fi
fi

if [ "${LAPIDARY_CHECK_FORMAT:-1}" = 1 ] &&
    ! unformatted=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
    echo "not clang-formatted (run clang-format -i on these):" >&2
    echo "$unformatted" | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u >&2
    failed=1
fi

exit "$failed"
