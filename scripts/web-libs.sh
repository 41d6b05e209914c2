#!/usr/bin/env bash
# Builds the libraries the web build links (Box2D, Dear ImGui, Recast/Detour) with emcc from
# Debian's source packages, into the web build folder. Nothing is vendored: the sources come
# through a private apt state of our own (its own deb-src lines; the machine's apt sources are
# never touched), each file checked against the SHA-256 the signed Sources index gives, and the
# Debian patches applied. A second run with the same versions and flags does no work.
#
#   scripts/web-libs.sh [PREFIX]     (default build/web-build/libs)
#
# Afterwards PREFIX/include holds the headers (with the header-only nlohmann, glm and stb copied
# in, so the host's C library never mixes into a web compile) and PREFIX/lib the archives.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
prefix=$(realpath -m "${1:-$root/build/web-build/libs}")
jobs="${LAPIDARY_WEB_JOBS:-4}"
mirror="${LAPIDARY_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# package suite version: Box2D and ImGui as the desktop build has them, Recast/Detour 1.6.0,
# which only sid has (the desktop stays on bookworm's 1.5.1; the game's calls are the same).
# sid moves on: a "*" takes the newest Debian revision of that upstream version it offers.
packages=(
    "box2d bookworm 2.4.1-3"
    "imgui bookworm 1.86+ds-1"
    "recastnavigation sid 1.6.0+dfsg-*"
)
flags=(-O2 -fexceptions)

say() { echo "web-libs: $*"; }
die() {
    echo "web-libs: $*" >&2
    exit 1
}

command -v emcc >/dev/null || die "emcc not found (scripts/install-deps.sh --tests installs emscripten)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Everything that decides the output; a change rebuilds.
stamp_text="$(printf '%s\n' "${packages[@]}" "${flags[*]}" "$(emcc --version | head -n1)")
$(sha256sum "$0" | cut -d' ' -f1)"
if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp_text" ]; then
    say "up to date in $prefix"
    exit 0
fi

start=$(date +%s)
apt_state="$prefix/apt"
downloads="$prefix/downloads"
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/parts" \
    "$downloads"
: >"$apt_state/sources.list"
for suite in $(printf '%s\n' "${packages[@]}" | cut -d' ' -f2 | sort -u); do
    echo "deb-src [signed-by=$keyring] $mirror $suite main" >>"$apt_state/sources.list"
done
apt_options=(
    -o "Dir::Etc::SourceList=$apt_state/sources.list"
    -o "Dir::Etc::SourceParts=$apt_state/parts"
    -o "Dir::State=$apt_state"
    -o "Dir::State::Lists=$apt_state/lists"
    -o "Dir::Cache=$apt_state/cache"
    -o "Dir::State::status=/var/lib/dpkg/status"
    -o "APT::Sandbox::User=root"
)
# Read again at every build that is not up to date (quick when nothing changed), so a version
# that has left the mirror is found missing here rather than by a failed download.
say "reading Debian's source indexes (private apt state in $apt_state)"
apt-get "${apt_options[@]}" -qq --error-on=any update || die "apt-get update of the source indexes failed"

# The version to build: as given, or the newest one the pattern matches.
pick_version() {
    apt-cache "${apt_options[@]}" showsrc "$1" | awk '/^Version:/ { print $2 }' |
        while read -r candidate; do
            # shellcheck disable=SC2254 # the pattern is meant to match
            case "$candidate" in $2) echo "$candidate" ;; esac
        done | sort -u | sort -V | tail -n1
}

# The stanza of one version from the signed indexes: "Directory" and "sha256 size name" lines.
stanza() {
    apt-cache "${apt_options[@]}" showsrc "$1" | awk -v version="$2" '
        /^Package:/ { keep = 0 }
        /^Version:/ { keep = ($2 == version) }
        keep && /^Directory:/ { print "dir " $2 }
        keep && /^Checksums-Sha256:/ { sums = 1; next }
        keep && sums && /^ / { print "file " $1 " " $3; next }
        /^[^ ]/ { sums = 0 }'
}

fetch() {
    local name=$1 version=$2 listing directory sum file
    listing=$(stanza "$name" "$version")
    [ -n "$listing" ] || die "$name $version is not in the source indexes"
    directory=$(awk '$1 == "dir" { print $2; exit }' <<<"$listing")
    while read -r _ sum file; do
        local target="$downloads/$file"
        if [ ! -f "$target" ] || ! echo "$sum  $target" | sha256sum --status -c; then
            rm -f "$target"
            # The .dsc is sometimes missing from the mirror while its tarballs are there; the
            # tarballs are what is built, and each is checked against the index all the same.
            if ! /usr/lib/apt/apt-helper -qq download-file "$mirror/$directory/$file" \
                "$target" "SHA256:$sum" >/dev/null 2>"$apt_state/download.log"; then
                rm -f "$target"
                case "$file" in
                *.dsc)
                    say "note: $file is missing on the mirror; going on with its tarballs"
                    continue
                    ;;
                *) die "could not download $file: $(tail -n1 "$apt_state/download.log")" ;;
                esac
            fi
        fi
        echo "$sum  $target" | sha256sum --status -c || die "$file does not match its checksum"
    done < <(awk '$1 == "file"' <<<"$listing")
}

# Unpacks a 3.0 (quilt) source: the upstream tarball, the debian/ tarball over it, then the
# patches of debian/patches/series in order.
unpack() {
    local name=$1 version=$2 upstream=${2%-*} tree="$prefix/src/$1"
    rm -rf "$tree"
    mkdir -p "$tree"
    local orig
    orig=$(ls "$downloads/${name}_${upstream}".orig.tar.* 2>/dev/null | head -n1)
    [ -n "$orig" ] || die "no upstream tarball for $name $version"
    tar -xf "$orig" -C "$tree" --strip-components=1
    tar -xf "$downloads/${name}_${version}".debian.tar.* -C "$tree"
    local series="$tree/debian/patches/series"
    [ -f "$series" ] || return 0
    local patch level
    while read -r patch level _; do
        case "$patch" in '' | '#'*) continue ;; esac
        patch -d "$tree" -s -N "${level:--p1}" <"$tree/debian/patches/$patch" >/dev/null ||
            die "$name: $patch does not apply"
    done <"$series"
}

# Compiles sources in parallel into one archive; `includes` is a space-separated list.
archive() {
    local lib=$1 includes=() dir
    for dir in $2; do includes+=(-I"$dir"); done
    shift 2
    local objects="$prefix/obj/$lib"
    rm -rf "$objects"
    mkdir -p "$objects" "$prefix/lib"
    printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c '
        source="$1"; objects="$2"; shift 2
        emcc "$@" -c "$source" -o "$objects/$(basename "$source" .cpp).o"' \
        _ {} "$objects" "${flags[@]}" "${includes[@]}" -w
    rm -f "$prefix/lib/lib$lib.a"
    emar rcs "$prefix/lib/lib$lib.a" "$objects"/*.o
}

built=()
for entry in "${packages[@]}"; do
    read -r name _ pattern <<<"$entry"
    version=$(pick_version "$name" "$pattern")
    [ -n "$version" ] || die "no version of $name matching $pattern is in the source indexes"
    say "fetching $name $version"
    built+=("$name $version")
    fetch "$name" "$version"
    unpack "$name" "$version"
done

include="$prefix/include"
rm -rf "$include"
mkdir -p "$include/box2d" "$include/recastnavigation" "$include/imgui"

box2d="$prefix/src/box2d"
cp "$box2d"/include/box2d/*.h "$include/box2d/"
mapfile -t sources < <(find "$box2d/src" -name '*.cpp' | sort)
archive box2d "$box2d/include $box2d/src" "${sources[@]}"

imgui="$prefix/src/imgui"
cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h "$include/imgui/"
archive imgui "$imgui" "$imgui"/imgui.cpp "$imgui"/imgui_draw.cpp "$imgui"/imgui_tables.cpp \
    "$imgui"/imgui_widgets.cpp

recast="$prefix/src/recastnavigation"
for part in Recast Detour DetourCrowd DetourTileCache; do
    cp "$recast/$part"/Include/*.h "$include/recastnavigation/"
done
for part in Recast Detour DetourCrowd; do
    archive "$part" "$include/recastnavigation" "$recast/$part"/Source/*.cpp
done

# Header-only libraries from the machine's packages.
cp -r /usr/include/nlohmann /usr/include/glm "$include/"
[ ! -d /usr/include/stb ] || cp -r /usr/include/stb "$include/"

rm -rf "$prefix/obj"
printf '%s\n' "${built[@]}" >"$prefix/versions"
echo "$stamp_text" >"$prefix/stamp"
say "built in $(($(date +%s) - start)) s into $prefix"
