#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tests and benchmarks build on. With --tests, also
# the tools of the source checks (clang-format), of the web build (emscripten; fonttools cuts the
# font down), of its browser test (chromium) and of the package's checks (lintian, appstream,
# desktop-file-utils), which a player who only builds and plays does not need.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
tools=""
[ "${1:-}" != "--tests" ] || tools="clang-format emscripten chromium fonttools lintian appstream desktop-file-utils"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing the Debian packages Lapidary builds on (compiler, SDL2, Box2D, Recast, ...); the first time takes a few minutes."
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config git \
  libbox2d-dev librecast-dev libimgui-dev nlohmann-json3-dev libsdl2-dev libglm-dev libstb-dev \
  fonts-dejavu-core libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0 \
  libgtest-dev libgmock-dev libbenchmark-dev ${tools} >/dev/null
echo "The packages are installed."
