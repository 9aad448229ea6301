#!/usr/bin/env bash
# Builds the Debian package, checks what it depends on and holds, unpacks it with dpkg-deb and
# runs the game from the unpacked tree with the source and build folders hidden.
# Usage: package-test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
here=$(dirname "$0")
. "$here/run-to-menu.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    echo "FAIL: cpack failed:"; cat "$tmp/cpack.log"; exit 1
fi
deb=$(ls "$tmp"/out/voxarcade_*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || { echo "FAIL: cpack made no voxarcade_*.deb"; cat "$tmp/cpack.log"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ ([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
for pkg in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d2 libkissfft-float131 \
           libsqlite3-0 libstdc++6; do
    grep -qxF "$pkg" <<<"$names" || { echo "FAIL: Depends lacks $pkg: $depends"; exit 1; }
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || { echo "FAIL: the package is not in section games"; exit 1; }

root=$tmp/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/voxarcade.desktop
grep -qx 'Exec=/usr/bin/voxarcade' "$desktop" 2>/dev/null ||
    { echo "FAIL: the menu entry does not start /usr/bin/voxarcade"; cat "$desktop"; exit 1; }
grep -qx 'Icon=voxarcade' "$desktop" || { echo "FAIL: the menu entry has no icon"; exit 1; }
for f in usr/bin/voxarcade usr/share/voxarcade/content/scenes/index.json \
         usr/share/icons/hicolor/256x256/apps/voxarcade.png usr/share/icons/hicolor/16x16/apps/voxarcade.png \
         usr/share/doc/voxarcade/copyright; do
    [[ -e $root/$f ]] || { echo "FAIL: the package has no /$f"; exit 1; }
done

hidden=("$(realpath "$source")")
real_build=$(realpath "$build")
[[ $real_build == "${hidden[0]}"/* ]] || hidden+=("$real_build")
run_to_menu "$root/usr/bin/voxarcade" "$tmp/data" "${hidden[@]}"
echo "$(basename "$deb") ran from its unpacked tree"
