#!/usr/bin/env bash
# make package in a build tree of its own: it builds no test; the .deb, what it holds and says, its
# hardening, the validators and lintian on it, and the program it installs started on a display of
# the test's own.
set -u
source_dir=${1:?usage: package_test.sh SOURCE_DIR VERSION SANITIZED}
version=${2:?}
sanitized=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
if [ "$sanitized" = 1 ]; then echo "skipped: a sanitizer build is not packaged" >&2; exit 77; fi
command -v dpkg-deb >/dev/null || { echo "skipped: no dpkg-deb" >&2; exit 77; }
source "$here/../e2e/lib.sh"
e2e_private_desktop

# A make of its own, not a sub-make of the make test that may have started this one.
build=$E2E_TMP/build
(cd "$source_dir" && exec env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make package BUILD="$build" JOBS=2) \
  >"$E2E_TMP/make.log" 2>&1 || e2e_fail "make package: $(tail -5 "$E2E_TMP/make.log")"
built=$(cd "$build" && find . -path ./CMakeFiles -prune -o -path ./_CPack_Packages -prune -o -type f -perm -u+x -print |
  sort | tr '\n' ' ')
[ "$built" = "./bin/lantorix ./lantorix ./lib/lantorix/modules/liblantorix-atk.so ./resources/lxrc " ] ||
  e2e_fail "make package built more than the viewer: $built"
arch=$(dpkg --print-architecture)
deb=$build/lantorix_${version}_$arch.deb
[ -f "$deb" ] || e2e_fail "no $deb: $(ls "$build")"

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

# Hardened as Debian builds: every object bound at start (BIND_NOW) and fortified, the program
# position-independent.
for elf in "$usr/bin/lantorix" "$usr/lib/lantorix/modules/liblantorix-atk.so"; do
  readelf -d "$elf" | grep -q '(FLAGS) *BIND_NOW' || e2e_fail "$elf is not bound at start"
  readelf -lW "$elf" | grep -q GNU_RELRO || e2e_fail "$elf has no read-only relocations"
done
readelf -d "$usr/bin/lantorix" | grep -q 'Flags: .*PIE' || e2e_fail "the program is not position-independent"
for call in __stack_chk_fail __snprintf_chk; do
  nm -D "$usr/bin/lantorix" | grep -q " U $call@" || e2e_fail "the program does not call $call"
done

# Validators, and lintian: no error, no hardening tag even among the pedantic and informative ones.
desktop-file-validate "$usr/share/applications/lantorix.desktop" || e2e_fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.lantorix.Lantorix.metainfo.xml" >"$E2E_TMP/as.log" 2>&1 ||
  e2e_fail "appstreamcli: $(cat "$E2E_TMP/as.log")"
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info "$deb" >"$E2E_TMP/lintian.log" 2>&1
  ! grep -q '^E:' "$E2E_TMP/lintian.log" || e2e_fail "lintian: $(grep '^E:' "$E2E_TMP/lintian.log")"
  ! grep -q ': hardening-' "$E2E_TMP/lintian.log" || e2e_fail "lintian: $(grep ': hardening-' "$E2E_TMP/lintian.log")"
fi

# What the files say: one version everywhere, the icons at their sizes, magnified from the 32-pel
# one by whole factors where that divides, the licence, the manual page with the settings.
[ "$(zcat "$usr/share/doc/lantorix/changelog.gz" | head -1)" = "lantorix ($version) unstable; urgency=medium" ] ||
  e2e_fail "changelog: $(zcat "$usr/share/doc/lantorix/changelog.gz" | head -1)"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.lantorix.Lantorix.metainfo.xml" ||
  e2e_fail "no AppStream release $version"
icons=$usr/share/icons/hicolor
for size in 16 32 48 64 128 256; do
  icon=$icons/${size}x$size/apps/lantorix.png
  [ "$(identify -format '%w %h' "$icon")" = "$size $size" ] || e2e_fail "icon ${size}x$size is $(identify -format '%w %h' "$icon")"
  [ "$(stat -c %s "$icon")" -le 4096 ] || e2e_fail "icon ${size}x$size has $(stat -c %s "$icon") bytes"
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
# The manual page names every file of the package, every environment variable that the program's
# sources read, and the options.
manual=$E2E_TMP/manual.txt
MANWIDTH=200 man -l "$usr/share/man/man1/lantorix.1.gz" 2>/dev/null >"$manual" || e2e_fail "man cannot show the manual page"
sed -n '/^FILES/,/^[A-Z]/p' "$manual" >"$E2E_TMP/files.txt"
while read -r file; do
  grep -qF "$file" "$E2E_TMP/files.txt" || e2e_fail "the manual's FILES lacks $file"
done < <(echo "$files" | sed 's|^\./usr/||; s|^share/icons/hicolor/[^/]*/|share/icons/hicolor/*/|' | sort -u)
sed -n '/^ENVIRONMENT/,/^FILES/p' "$manual" >"$E2E_TMP/environment.txt"
read_variables=$(grep -rhoE 'getenv\("[A-Z_]+"\)' "$source_dir"/{shell,filesel,bitmap,common,platform} | sed -E 's/.*"(.*)".*/\1/' | sort -u)
for variable in $read_variables DISPLAY SDL_VIDEODRIVER Xft.dpi; do
  grep -qF "$variable" "$E2E_TMP/environment.txt" || e2e_fail "the manual's ENVIRONMENT lacks $variable"
done
for option in --help --version; do
  grep -Eq -- "^ +$option\b" "$manual" || e2e_fail "the manual lacks $option"
done

# The installed program runs, and its windows carry the class the desktop entry names.
E2E_PID=""
e2e_start "$usr/bin/lantorix"
frame=$(e2e_wait_window) || e2e_fail "the installed program shows no window"
class=$(grep '^StartupWMClass=' "$usr/share/applications/lantorix.desktop" | cut -d= -f2)
xprop -id "$frame" WM_CLASS | grep -q "\"$class\"\$" || e2e_fail "WM_CLASS $(xprop -id "$frame" WM_CLASS), entry $class"
e2e_close "$frame"
echo "package: ok ($(basename "$deb"))"
