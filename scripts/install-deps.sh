#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked:
#   scripts/install-deps.sh viewer   building and running the viewer (make viewer, run, install)
#   scripts/install-deps.sh package  that, and building its Debian package (make package)
#   scripts/install-deps.sh [all]    everything: also the tests and their checks, the format check,
#                                    the benchmarks and the fuzz targets (make test, build, bench...)
# Skips what is installed; runs apt-get update only when something is missing.
set -euo pipefail

viewer=(
  # build
  cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev libxext-dev libxcb1-dev
  zlib1g-dev
  # the accessibility bridge: ATK, D-Bus, and the ATK bridge that the program loads when there is a bus
  libatk1.0-dev libdbus-1-dev libatk-bridge2.0-0
  # what the program draws with
  fonts-dejavu-core
)
package=(
  # CPack's Debian package: dpkg-shlibdeps and file
  dpkg-dev file
)
tests=(
  # tests
  libgtest-dev libgmock-dev xvfb xauth openbox xdotool imagemagick netpbm x11-utils x11-xserver-utils libxtst-dev
  dbus-daemon at-spi2-core python3 python3-pyatspi
  # the screen reader test and its GTK reference: Orca speaking through speech-dispatcher into libao
  orca speech-dispatcher speech-dispatcher-espeak-ng libao4 zenity
  # the format check
  clang-format
  # the package's checks
  desktop-file-utils appstream lintian man-db
  # benchmarks and fuzzing
  libbenchmark-dev libstb-dev libpixman-1-dev libimlib2-dev feh clang libclang-rt-14-dev
)

case "${1:-all}" in
  viewer) packages=("${viewer[@]}") ;;
  package) packages=("${viewer[@]}" "${package[@]}") ;;
  all) packages=("${viewer[@]}" "${package[@]}" "${tests[@]}") ;;
  *)
    echo "usage: $0 [viewer|package|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
