#!/usr/bin/env bash
# Builds the game's Debian package into build/package/ (install it with
# `apt install ./build/package/lapidary_*.deb`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lapidary lapidary_icons
cpack --config build/release/CPackConfig.cmake -B build/package >/dev/null
rm -rf build/package/_CPack_Packages
echo "Package: $(ls build/package/lapidary_*.deb)"
