#!/usr/bin/env bash
# Breaks each rule of check-source.sh once, in a copy of the tracked sources, and expects the
# check to fail with that rule's message; the untouched copy must pass. Formatting is not
# checked here (check-source.sh does that on the repository itself).
set -euo pipefail
cd "$(dirname "$0")/.."

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 tar -cf - | tar -xf - -C "$copy"
export LAPIDARY_CHECK_FORMAT=0

if ! bash scripts/check-source.sh "$copy" 2>/dev/null; then
    echo "check-source-test: the untouched sources already fail" >&2
    exit 1
fi

# file that gets the include | the include | words of the message the check must print
cases=(
    'host/app/engine.cpp|<SDL2/SDL.h>|SDL, GL or ImGui outside host/platform/'
    'game/world/extensions.cpp|<box2d/box2d.h>|Box2D, Recast or Detour outside host/'
    'framework/bootstrap/bootstrap.cpp|"host/platform/sdl_window.h"|a platform header in the'
    'host/app/engine.cpp|"framework/bootstrap/bootstrap.h"|the framework or the game included by host/'
    'host/scene/node.cpp|"game/world/extensions.h"|the framework or the game included by host/'
    'framework/bootstrap/bootstrap.cpp|"game/world/game_data.h"|the game included by the framework'
    'game/world/extensions.cpp|"app/command_line.h"|the program'"'"'s own headers below app/'
    'game/world/extensions.cpp|"game/unlocking/unlock_zone_system.h"|world -> unlocking'
)
failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file include message <<<"$entry"
    cp "$file" "$copy/$file"
    echo "#include $include" >>"$copy/$file"
    if output=$(bash scripts/check-source.sh "$copy" 2>&1); then
        echo "check-source-test: $include in $file passed the check" >&2
        failed=1
    elif ! grep -qF -- "$message" <<<"$output"; then
        echo "check-source-test: $include in $file failed without \"$message\":" >&2
        echo "$output" >&2
        failed=1
    fi
    cp "$file" "$copy/$file"
done
exit "$failed"
