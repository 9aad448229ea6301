#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the installed tree elsewhere, and runs it with
# the source and build folders hidden: the installed game must carry all it needs and find it
# from where it stands.
# Usage: install-test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
here=$(dirname "$0")
. "$here/run-to-menu.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! cmake --install "$build" --prefix "$tmp/first" --strip >"$tmp/install.log" 2>&1; then
    echo "FAIL: cmake --install failed:"; cat "$tmp/install.log"; exit 1
fi
mv "$tmp/first" "$tmp/moved"
prefix=$tmp/moved

missing=0
for f in bin/voxarcade share/voxarcade/content/scenes/index.json \
         share/voxarcade/content/fonts/DejaVuSans.ttf share/voxarcade/content/fonts/DejaVuSans-Bold.ttf \
         share/applications/voxarcade.desktop share/doc/voxarcade/copyright \
         share/doc/voxarcade/DejaVu-LICENSE.txt; do
    [[ -e $prefix/$f ]] || { echo "FAIL: the install has no $f"; missing=1; }
done
# A PNG's width and height stand in its header, big-endian, from byte 16.
png_size() {
    local b
    read -ra b < <(od -An -tu1 -j16 -N8 "$1" 2>/dev/null)
    [[ ${#b[@]} -eq 8 ]] || return
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/voxarcade.png
    [[ $(head -c 4 "$icon" 2>/dev/null | tail -c 3) == PNG && $(png_size "$icon") == "${size}x${size}" ]] ||
        { echo "FAIL: no ${size}x${size} PNG icon at $icon"; missing=1; }
done
# Every file of the content folder goes in, whatever is added to it later.
(cd "$source/content" && find . -type f | sort) >"$tmp/want"
(cd "$prefix/share/voxarcade/content" && find . -type f | sort) >"$tmp/have"
diff -u "$tmp/want" "$tmp/have" >"$tmp/diff" || { echo "FAIL: content differs:"; cat "$tmp/diff"; missing=1; }
[[ $missing -eq 0 ]] || exit 1

# Nothing of this machine's source or build tree is compiled into the installed game (but for
# a sanitized build, whose checks carry their source files' names).
[[ -n ${VOX_SANITIZED_BUILD:-} ]] || for dir in "$source" "$build"; do
    if grep -qF "$(realpath "$dir")" "$prefix/bin/voxarcade"; then
        echo "FAIL: the installed executable names $dir"; exit 1
    fi
done

hidden=("$(realpath "$source")")
real_build=$(realpath "$build")
[[ $real_build == "${hidden[0]}"/* ]] || hidden+=("$real_build")
run_to_menu "$prefix/bin/voxarcade" "$tmp/data" "${hidden[@]}"
echo "installed game ran from $prefix"
