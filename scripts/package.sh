#!/usr/bin/env bash
# Builds the game's Debian package into build/package/ (install it with
# `apt install ./build/package/lapidary_*.deb`), then judges it as distributions and software
# centres do: lintian on the package, appstreamcli on its AppStream metadata and
# desktop-file-validate on its desktop entry. Any error or warning fails the script. Where a
# judge is not installed it is skipped with a note, except in CI (CI=true), where it must be.
#
# It builds in build/release, so after scripts/test.sh only the package itself is new.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${LAPIDARY_DEPS_INSTALLED:-}" ] || bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lapidary lapidary_icons lapidary_package_files
rm -rf build/package
cpack --config build/release/CPackConfig.cmake -B build/package >/dev/null
rm -rf build/package/_CPack_Packages
deb=$(ls build/package/lapidary_*.deb)
echo "Package: $deb"

# have TOOL: whether the judge TOOL can run here; in CI a missing one is a failure.
have() {
    if command -v "$1" >/dev/null; then
        return 0
    fi
    if [ -n "${CI:-}" ]; then
        echo "package.sh: $1 is not installed (scripts/install-deps.sh --tests installs it)" >&2
        exit 1
    fi
    echo "Skipping $1: not installed."
    return 1
}

# The judges read the package's own files, as a distribution would get them.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

if have lintian; then
    echo "lintian: $deb"
    # By default lintian fails on errors only; a warning fails the release all the same.
    code=0
    report=$(lintian --info --display-info --fail-on error,warning "$deb" 2>&1) || code=$?
    report=$(echo "$report" | grep -v '^running with root privileges' || true)
    if [ -n "$report" ]; then
        echo "$report"
    fi
    if [ "$code" -ne 0 ]; then
        echo "package.sh: lintian finds errors or warnings in $deb" >&2
        exit 1
    fi
fi
if have appstreamcli; then
    # --no-net: the screenshots' addresses are checked where they are published, not here.
    for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
        echo "appstreamcli validate: ${metainfo#"$root"/}"
        appstreamcli validate --no-net --pedantic --explain "$metainfo"
    done
fi
if have desktop-file-validate; then
    for entry in "$root"/usr/share/applications/*.desktop; do
        echo "desktop-file-validate: ${entry#"$root"/}"
        # It prints its findings and exits 0 for hints; any output is a finding.
        findings=$(desktop-file-validate "$entry" 2>&1) || {
            echo "$findings" >&2
            exit 1
        }
        if [ -n "$findings" ]; then
            echo "$findings"
            echo "package.sh: desktop-file-validate has findings on ${entry#"$root"/}" >&2
            exit 1
        fi
    done
fi
echo "The package passes the checks that are installed here."
