#!/usr/bin/env bash
# make package's .deb: what it holds and says, the validators and lintian on it, and the program
# it installs started on a display of the test's own.
set -u
build=${1:?usage: package_test.sh BUILD_DIR VERSION SANITIZED}
version=${2:?}
sanitized=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
if [ "$sanitized" = 1 ]; then echo "skipped: a sanitizer build is not packaged" >&2; exit 77; fi
command -v dpkg-deb >/dev/null || { echo "skipped: no dpkg-deb" >&2; exit 77; }
source "$here/../e2e/lib.sh"
e2e_private_desktop

out=$E2E_TMP/out
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$E2E_TMP/cpack.log" 2>&1 ||
  e2e_fail "cpack: $(tail -5 "$E2E_TMP/cpack.log")"
arch=$(dpkg --print-architecture)
deb=$out/lantorix_${version}_$arch.deb
[ -f "$deb" ] || e2e_fail "no $deb: $(ls "$out")"

# Files and fields.
expected="./usr/bin/lantorix
./usr/lib/lantorix/modules/liblantorix-atk.so
./usr/share/applications/lantorix.desktop
./usr/share/doc/lantorix/changelog.gz
./usr/share/doc/lantorix/copyright
./usr/share/icons/hicolor/128x128/apps/lantorix.png
./usr/share/icons/hicolor/16x16/apps/lantorix.png
./usr/share/icons/hicolor/256x256/apps/lantorix.png
./usr/share/icons/hicolor/32x32/apps/lantorix.png
./usr/share/icons/hicolor/48x48/apps/lantorix.png
./usr/share/icons/hicolor/64x64/apps/lantorix.png
./usr/share/man/man1/lantorix.1.gz
./usr/share/metainfo/org.lantorix.Lantorix.metainfo.xml"
files=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sort)
[ "$files" = "$expected" ] || e2e_fail "files:"$'\n'"$files"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package) $(field Version) $(field Architecture)" = "lantorix $version $arch" ] ||
  e2e_fail "package, version, architecture: $(field Package) $(field Version) $(field Architecture)"
field Maintainer | grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' || e2e_fail "maintainer: $(field Maintainer)"
for dependency in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libx11-6 libatk1.0-0 libatk-bridge2.0-0 fonts-dejavu-core; do
  field Depends | tr ',' '\n' | grep -q "^ *$dependency\b" || e2e_fail "Depends lacks $dependency: $(field Depends)"
done
[ "$(field Description | head -1)" = "viewer for OS/2 1.x bitmaps" ] || e2e_fail "synopsis: $(field Description | head -1)"
[ "$(field Description | wc -l)" -ge 4 ] || e2e_fail "no long description"

# Installed with dpkg into a root of its own.
root=$E2E_TMP/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" && touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb" >"$E2E_TMP/dpkg.log" 2>&1 ||
  e2e_fail "dpkg -i: $(cat "$E2E_TMP/dpkg.log")"
dpkg --root="$root" -s lantorix | grep -qx 'Status: install ok installed' || e2e_fail "not installed"
usr=$root/usr

# Validators, and lintian's errors.
desktop-file-validate "$usr/share/applications/lantorix.desktop" || e2e_fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.lantorix.Lantorix.metainfo.xml" >"$E2E_TMP/as.log" 2>&1 ||
  e2e_fail "appstreamcli: $(cat "$E2E_TMP/as.log")"
if command -v lintian >/dev/null; then
  lintian "$deb" >"$E2E_TMP/lintian.log" 2>&1
  ! grep -q '^E:' "$E2E_TMP/lintian.log" || e2e_fail "lintian: $(grep '^E:' "$E2E_TMP/lintian.log")"
fi

# What the files say: one version everywhere, the icons at their sizes, magnified from the 32-pel
# one by whole factors where that divides, the licence, the manual page with the settings.
[ "$(zcat "$usr/share/doc/lantorix/changelog.gz" | head -1)" = "lantorix ($version) unstable; urgency=medium" ] ||
  e2e_fail "changelog: $(zcat "$usr/share/doc/lantorix/changelog.gz" | head -1)"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.lantorix.Lantorix.metainfo.xml" ||
  e2e_fail "no AppStream release $version"
icons=$usr/share/icons/hicolor
for size in 16 32 48 64 128 256; do
  [ "$(identify -format '%w %h' "$icons/${size}x$size/apps/lantorix.png")" = "$size $size" ] ||
    e2e_fail "icon ${size}x$size is $(identify -format '%w %h' "$icons/${size}x$size/apps/lantorix.png")"
done
for factor in 2 4 8; do
  size=$((32 * factor))
  convert "$icons/32x32/apps/lantorix.png" -scale "${size}x$size" "$E2E_TMP/magnified.png"
  [ "$(compare -metric AE "$E2E_TMP/magnified.png" "$icons/${size}x$size/apps/lantorix.png" null: 2>&1)" = 0 ] ||
    e2e_fail "icon ${size}x$size is not the 32-pel one magnified by $factor"
done
grep -qx 'License: MIT' "$usr/share/doc/lantorix/copyright" || e2e_fail "the copyright file names no MIT licence"
grep -q '<project_license>MIT</project_license>' "$usr/share/metainfo/org.lantorix.Lantorix.metainfo.xml" ||
  e2e_fail "the AppStream entry names no MIT licence"
for setting in LANTORIX_DRIVES LANTORIX_SCALE Xft.dpi; do
  zcat "$usr/share/man/man1/lantorix.1.gz" | grep -q "$setting" || e2e_fail "manual page lacks $setting"
done

# The installed program runs, and its windows carry the class the desktop entry names.
E2E_PID=""
e2e_start "$usr/bin/lantorix"
frame=$(e2e_wait_window) || e2e_fail "the installed program shows no window"
class=$(grep '^StartupWMClass=' "$usr/share/applications/lantorix.desktop" | cut -d= -f2)
xprop -id "$frame" WM_CLASS | grep -q "\"$class\"\$" || e2e_fail "WM_CLASS $(xprop -id "$frame" WM_CLASS), entry $class"
e2e_close "$frame"
echo "package: ok ($(basename "$deb"))"
