#!/usr/bin/env bash
# When its X server ends, the program says so on one line and ends at once, with status 0.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_private_desktop --no-wm
program=${1:?usage: lost_display.sh PROGRAM}

e2e_start "$program"
e2e_wait_window >/dev/null || e2e_fail "no window"
kill "$DESKTOP_XVFB"
wait "$DESKTOP_XVFB" 2>/dev/null
DESKTOP_XVFB=""
e2e_stop 0 5
[ "$(cat "$E2E_TMP/stderr")" = "lantorix: lost the connection to the display" ] ||
  e2e_fail "stderr: $(cat "$E2E_TMP/stderr")"
echo "lost display: ok"
