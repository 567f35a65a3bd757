#!/usr/bin/env bash
# Runs a command with a private X server (Xvfb) and window manager (openbox) for the end-to-end
# tests; LX_E2E_DISPLAY points at them. In-process tests use SDL's offscreen driver and need neither.
set -u
source "$(dirname "$0")/desktop.sh"
desktop_start || exit 1
export LX_E2E_DISPLAY=$DESKTOP_DISPLAY
"$@"
status=$?
desktop_stop
exit $status
