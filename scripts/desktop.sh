# Shell functions that start and stop a private X server (Xvfb, on a display it picks itself, so
# that several can run on one machine) with a window manager (openbox). Source this file.

# LX_DESKTOP_SCREEN sets the screen (default 1600x1000x24), LX_OPENBOX_RC another openbox configuration.
# desktop_start [--no-wm]: sets DESKTOP_DISPLAY (":N"), DESKTOP_XVFB and DESKTOP_WM (process ids);
# fails with a message when Xvfb does not come up.
desktop_start() {
  local fifo number=""
  DESKTOP_DISPLAY="" DESKTOP_XVFB="" DESKTOP_WM=""
  fifo=$(mktemp -u)
  mkfifo "$fifo" || return 1
  # -noreset: without it the server resets, closing every connection and dropping its resources,
  # whenever its last client leaves, as a probe such as xdpyinfo or xdotool does before the window
  # manager or the program has connected.
  Xvfb -displayfd 3 -screen 0 "${LX_DESKTOP_SCREEN:-1600x1000x24}" -nolisten tcp -noreset 3>"$fifo" \
    >/dev/null 2>&1 &
  DESKTOP_XVFB=$!
  read -r -t 10 number <"$fifo"
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "desktop: Xvfb did not start" >&2
    desktop_stop
    return 1
  fi
  DESKTOP_DISPLAY=:$number
  if [ "${1:-}" != "--no-wm" ]; then
    DISPLAY=$DESKTOP_DISPLAY openbox ${LX_OPENBOX_RC:+--config-file "$LX_OPENBOX_RC"} >/dev/null 2>&1 &
    DESKTOP_WM=$!
    # The window manager is up once it has named itself on the root window (EWMH).
    local _
    for _ in $(seq 400); do
      xprop -display "$DESKTOP_DISPLAY" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$DESKTOP_WM" 2>/dev/null || break
      sleep 0.05
    done
    echo "desktop: openbox did not start" >&2
    desktop_stop
    return 1
  fi
}

# desktop_stop: ends the window manager and the server that desktop_start started.
desktop_stop() {
  local pid
  for pid in $DESKTOP_WM $DESKTOP_XVFB; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  DESKTOP_WM="" DESKTOP_XVFB=""
}
