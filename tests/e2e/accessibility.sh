#!/usr/bin/env bash
# The program as assistive technology sees it: on a display of its own (the accessibility bus's
# address stays on that root window), a private session bus and the desktop's accessibility bus,
# an AT-SPI client (accessibility.py) reads and drives every window, then the bus dies (BUS_DEATH:
# how, as accessibility.py takes it). Skipped without the bus.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(realpath "${1:?usage: accessibility.sh PROGRAM PICTURE_TOOL [BUS_DEATH]}")
tool=$(realpath "${2:?usage: accessibility.sh PROGRAM PICTURE_TOOL [BUS_DEATH]}")
bus_death=${3:-idle}
launcher=/usr/libexec/at-spi-bus-launcher
for need in dbus-run-session "$launcher" /usr/bin/python3; do
  command -v "$need" >/dev/null || { echo "skipped: no $need" >&2; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: no pyatspi" >&2; exit 77; }
e2e_private_desktop

# Drive C: PICS with QUAD.BMP (1) and STRIPES.BMP (2), and OLD with GREEN.BMP (3); 80 x 60 pels.
mkdir -p "$E2E_TMP/c/pics/old"
"$tool" write "$E2E_TMP/c/pics/quad.bmp" 1 80 60
"$tool" write "$E2E_TMP/c/pics/stripes.bmp" 2 80 60
"$tool" write "$E2E_TMP/c/pics/old/green.bmp" 3 80 60

cd "$E2E_TMP/c/pics"
export LANTORIX_DRIVES="C=$E2E_TMP/c"
unset DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE
dbus-run-session -- /usr/bin/python3 -u "$here/accessibility.py" "$program" "$tool" "$launcher" "$E2E_TMP" \
  "$bus_death"
status=$?
[ $status -eq 0 ] || E2E_KEEP=1
exit $status
