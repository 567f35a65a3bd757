#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the benchmarks and the program need.
# Skips what is installed; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev libxext-dev fonts-dejavu-core
  # the accessibility bridge: ATK, D-Bus, and the ATK bridge that the program loads when there is a bus
  libatk1.0-dev libdbus-1-dev libatk-bridge2.0-0
  # tests
  libgtest-dev libgmock-dev xvfb openbox xdotool imagemagick netpbm x11-utils x11-xserver-utils libxtst-dev
  dbus-daemon at-spi2-core python3-pyatspi
  # the screen reader test and its GTK reference: Orca speaking through speech-dispatcher into libao
  orca speech-dispatcher speech-dispatcher-espeak-ng libao4 zenity
  # the format check
  clang-format
  # the package and its checks
  dpkg-dev file desktop-file-utils appstream lintian
  # benchmarks and fuzzing
  libbenchmark-dev libstb-dev libpixman-1-dev libimlib2-dev libxtst-dev feh clang libclang-rt-14-dev
)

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
