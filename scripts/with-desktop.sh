#!/usr/bin/env bash
# Runs a command with a private X server (Xvfb) and window manager (openbox) for the end-to-end
# tests; DISPLAY points at them. In-process tests use SDL's offscreen driver and need neither.
# Xvfb picks a free display itself (-displayfd), so several runs can share a machine.
# LX_OPENBOX_RC names another configuration for openbox.
set -u
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
  echo "with-desktop: Xvfb did not start" >&2
  kill $xvfb 2>/dev/null
  exit 1
fi
display=:$number
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox ${LX_OPENBOX_RC:+--config-file "$LX_OPENBOX_RC"} >/dev/null 2>&1 &
wm=$!
sleep 0.3
export LX_E2E_DISPLAY=$display
"$@"
status=$?
kill $wm $xvfb 2>/dev/null
wait 2>/dev/null
exit $status
