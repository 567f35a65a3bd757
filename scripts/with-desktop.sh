#!/usr/bin/env bash
# Runs a command with a private X server (Xvfb) and window manager (openbox) for the end-to-end
# tests; DISPLAY points at them. In-process tests use SDL's offscreen driver and need neither.
set -u
for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 0.3
export LX_E2E_DISPLAY=$display
"$@"
status=$?
kill $wm $xvfb 2>/dev/null
wait 2>/dev/null
exit $status
