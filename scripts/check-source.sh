#!/usr/bin/env bash
# Fails when a layer reaches past the one below it, or when a tracked C++ file is not formatted.
#   host/platform/  the only code that includes SDL, GL or ImGui (and its tests)
#   host/           the only code that includes Box2D, Recast or Detour
#   game/, framework/, host/ outside host/platform/: no platform header
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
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

outside_host=() engine=() upper=()
for file in "${sources[@]}"; do
    case "$file" in
        host/platform/* | tests/host/platform/*) ;;
        host/*) engine+=("$file") ;;
        *) outside_host+=("$file") ;;
    esac
    case "$file" in
        game/* | framework/*) upper+=("$file") ;;
    esac
done

reject "SDL, GL or ImGui outside host/platform/" "$windowing" "${engine[@]}" "${outside_host[@]}"
reject "Box2D, Recast or Detour outside host/" "$libraries" "${outside_host[@]}"
reject "a platform header in the engine, the framework or the game" "$platform_headers" \
    "${engine[@]}" "${upper[@]}"

if ! unformatted=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
    echo "not clang-formatted (run clang-format -i on these):" >&2
    echo "$unformatted" | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u >&2
    failed=1
fi

exit "$failed"
