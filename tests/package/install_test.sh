#!/usr/bin/env bash
# cmake --install puts the program, its accessibility module, manual page, desktop entry, icons,
# AppStream entry and documents where the README says.
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
expected="bin/lantorix
lib/lantorix/modules/liblantorix-atk.so
share/applications/lantorix.desktop
share/doc/lantorix/changelog.gz
share/doc/lantorix/copyright
share/icons/hicolor/128x128/apps/lantorix.png
share/icons/hicolor/16x16/apps/lantorix.png
share/icons/hicolor/256x256/apps/lantorix.png
share/icons/hicolor/32x32/apps/lantorix.png
share/icons/hicolor/48x48/apps/lantorix.png
share/icons/hicolor/64x64/apps/lantorix.png
share/man/man1/lantorix.1.gz
share/metainfo/org.lantorix.Lantorix.metainfo.xml"
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$actual" = "$expected" ] || fail "installed files:"$'\n'"$actual"
[ -x "$prefix/bin/lantorix" ] || fail "bin/lantorix is not executable"
# The module is found beside the installed program, wherever the prefix is, and never in the build.
runpath=$(readelf -d "$prefix/bin/lantorix" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
[ "$runpath" = '$ORIGIN/../lib/lantorix/modules' ] || fail "run path: $runpath"

desktop=$prefix/share/applications/lantorix.desktop
for line in "Type=Application" "Exec=lantorix" "Icon=lantorix" "Categories=Graphics;Viewer;" \
    "StartupWMClass=Lantorix"; do
    grep -qx "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -q '^MimeType=' "$desktop" && fail "desktop entry claims file types"

png=$prefix/share/icons/hicolor/32x32/apps/lantorix.png
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "icon is no PNG"
if command -v identify >/dev/null; then
    [ "$(identify -format '%w %h' "$png")" = "32 32" ] || fail "icon is not 32 x 32"
fi

man=$prefix/share/man/man1/lantorix.1.gz
zcat "$man" | grep -q '^\.TH LANTORIX 1' || fail "manual page header"
zcat "$man" | grep -q 'LANTORIX_DRIVES' || fail "manual page lacks LANTORIX_DRIVES"
echo "PASS"
