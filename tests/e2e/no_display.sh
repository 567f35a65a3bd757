#!/usr/bin/env bash
# Without a display the program says why on one line and ends with status 0.
set -u
program=${1:?usage: no_display.sh PROGRAM}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u WAYLAND_DISPLAY DISPLAY=:4242 SDL_VIDEODRIVER=x11 DBUS_SESSION_BUS_ADDRESS=disabled: "$program" 2>"$err" >/dev/null
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: status $status" >&2; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: stderr is not one line:" >&2; cat "$err" >&2; exit 1; }
grep -q '^lantorix: cannot open a window: ' "$err" || { echo "FAIL: $(cat "$err")" >&2; exit 1; }
echo "no display: ok"
