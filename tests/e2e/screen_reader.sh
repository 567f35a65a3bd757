#!/usr/bin/env bash
# What Orca says of the program (screen_reader.py): on a display, a session bus and an accessibility bus of
# the test's own, with speech-dispatcher speaking into libao's null driver. Skipped without Orca.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(realpath "${1:?usage: screen_reader.sh PROGRAM PICTURE_TOOL}")
tool=$(realpath "${2:?usage: screen_reader.sh PROGRAM PICTURE_TOOL}")
need=$(/usr/bin/python3 -c "import sys; sys.path.insert(0, '$here'); import orca_session; print(orca_session.missing() or '')")
[ -z "$need" ] || { echo "skipped: no $need" >&2; exit 77; }
for need in dbus-run-session xprop; do
  command -v "$need" >/dev/null || { echo "skipped: no $need" >&2; exit 77; }
done
e2e_private_desktop

mkdir -p "$E2E_TMP/c/pics/old" "$E2E_TMP/home"
"$tool" write "$E2E_TMP/c/pics/quad.bmp" 1 80 60
"$tool" write "$E2E_TMP/c/pics/stripes.bmp" 2 80 60
"$tool" write "$E2E_TMP/c/pics/old/green.bmp" 3 80 60

cd "$E2E_TMP/c/pics"
unset DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE
timeout 240 dbus-run-session -- /usr/bin/python3 -u "$here/screen_reader.py" "$program" "$E2E_TMP"
status=$?
[ $status -eq 0 ] || { E2E_KEEP=1; echo "kept: $E2E_TMP (home/orca.debug)" >&2; }
exit $status
