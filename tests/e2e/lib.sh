# Shell functions for the end-to-end tests: start the program on the test display, find and drive
# its windows with xdotool, look at them with ImageMagick, stop it and check how it ended.
# Source this file; every function fails (returns non-zero) with a message on standard error.

# Without a test display there is nothing to run: ctest reads 77 as skipped.
e2e_require_display() {
  if [ -z "${LX_E2E_DISPLAY:-}" ]; then
    echo "skipped: no test display (run under scripts/with-desktop.sh)" >&2
    exit 77
  fi
  export DISPLAY=$LX_E2E_DISPLAY
  e2e_environment
}

# e2e_private_desktop [--no-wm]: a display of the test's own, for a test that changes the server
# (its resources) or ends it; other tests share theirs. Skipped without Xvfb.
e2e_private_desktop() {
  command -v Xvfb >/dev/null || { echo "skipped: no Xvfb" >&2; exit 77; }
  source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/desktop.sh"
  desktop_start "$@" || exit 1
  export DISPLAY=$DESKTOP_DISPLAY
  e2e_environment
}

# The program sees no desktop settings but the test's own, and makes no sound.
e2e_environment() {
  export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:
  unset LANTORIX_SCALE
  E2E_TMP=$(mktemp -d)
  trap 'e2e_cleanup' EXIT
}

e2e_cleanup() {
  if [ -n "${E2E_PID:-}" ] && kill -0 "$E2E_PID" 2>/dev/null; then kill "$E2E_PID" 2>/dev/null; fi
  [ -n "${E2E_KEEP:-}" ] || rm -rf "${E2E_TMP:-/nonexistent}"
  if declare -F desktop_stop >/dev/null; then desktop_stop; fi
}

# e2e_fail MESSAGE: ends the test; a screenshot and the program's output stay for a look.
e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_TMP:-}" ] && [ -d "$E2E_TMP" ]; then
    import -window root "$E2E_TMP/failure.png" 2>/dev/null
    E2E_KEEP=1
    echo "kept: $E2E_TMP (failure.png, stdout, stderr)" >&2
  fi
  exit 1
}

# e2e_start PROGRAM [ARGS...]: starts it in the background; E2E_PID is its process.
e2e_start() {
  "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
  E2E_PID=$!
}

# e2e_wait_window [NAME_REGEX] [SECONDS]: waits for a visible window of the program; prints its id.
e2e_wait_window() {
  local name=${1:-} seconds=${2:-10} id=""
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    if [ -n "$name" ]; then
      id=$(xdotool search --onlyvisible --pid "$E2E_PID" --name "$name" 2>/dev/null | head -1)
    else
      id=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | head -1)
    fi
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$E2E_PID" 2>/dev/null || { echo "program ended early" >&2; return 1; }
    sleep 0.1
  done
  echo "no window within ${seconds}s" >&2
  return 1
}

# e2e_windows: ids of the program's visible windows, one a line.
e2e_windows() { xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null; }

# e2e_activate WINDOW: raises it and gives it the keyboard; never waits more than a few seconds.
e2e_activate() {
  timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1
}

# e2e_key KEY...: xdotool key names (alt+f, Escape, Return, Down).
e2e_key() { xdotool key --delay 60 "$@"; sleep 0.2; }

e2e_type() { xdotool type --delay 40 "$1"; sleep 0.2; }

# e2e_click WINDOW X Y: a left click at a position inside the window (X11 coordinates, from the top).
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1
  sleep 0.3
}

# e2e_move WINDOW X Y
e2e_move() { xdotool mousemove --window "$1" "$2" "$3"; sleep 0.2; }

# e2e_geometry WINDOW: sets X Y WIDTH HEIGHT of the window on the screen.
e2e_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  X=$X Y=$Y WIDTH=$WIDTH HEIGHT=$HEIGHT
}

# e2e_scale: the scale the program draws at on this display, found as it finds it: LANTORIX_SCALE,
# else Xft.dpi / 96 (from 1 to 4), else 1, as the test displays' own 96 dots per inch give.
e2e_scale() {
  local dpi=""
  if [ -n "${LANTORIX_SCALE:-}" ]; then
    echo "$LANTORIX_SCALE"
    return
  fi
  command -v xrdb >/dev/null && dpi=$(xrdb -query 2>/dev/null | sed -n 's/^Xft\.dpi:[[:space:]]*//p' | head -1)
  awk -v dpi="${dpi:-96}" 'BEGIN { s = dpi / 96; if (s < 1) s = 1; if (s > 4) s = 4; print s }'
}

# e2e_scaled PELS: a length that the program draws PELS long at 1x, at its scale, rounded as it rounds.
e2e_scaled() { awk -v p="$1" -v s="$(e2e_scale)" 'BEGIN { printf "%d\n", int(p * s + 0.5) }'; }

# e2e_line: how many pels thick the program draws a line (a border, a bevel): the scale's whole part.
e2e_line() { awk -v s="$(e2e_scale)" 'BEGIN { printf "%d\n", s < 1 ? 1 : int(s) }'; }

# e2e_dialog_point DIALOG CX CY X Y: the point (X, Y) of a dialog's template, in dialog units from
# its lower-left corner, in the dialog window's X11 coordinates (pels from its top-left corner); the
# template is CX x CY units, so a unit is the window's size over that.
e2e_dialog_point() {
  local X Y WIDTH HEIGHT
  e2e_geometry "$1"
  awk -v w="$WIDTH" -v h="$HEIGHT" -v cx="$2" -v cy="$3" -v x="$4" -v y="$5" \
    'BEGIN { printf "%d %d\n", x * w / cx + 0.5, h - y * h / cy + 0.5 }'
}

# e2e_file_menu_point: the action bar's File in the frame's X11 coordinates, on its text (which
# begins 4 + 10 pels in at 1x) half a line of text down.
e2e_file_menu_point() { echo "$(e2e_scaled 20) $(e2e_scaled 10)"; }

# e2e_screenshot FILE [WINDOW]: the whole screen, or one window.
e2e_screenshot() {
  if [ -n "${2:-}" ]; then import -window "$2" "$1"; else import -window root "$1"; fi
}

# e2e_pixel FILE X Y: the colour there as R,G,B (0-255), whatever form the file keeps it in.
e2e_pixel() {
  local p="p{$2,$3}"
  convert "$1" -colorspace sRGB -format "%[fx:int(255*$p.r+.5)],%[fx:int(255*$p.g+.5)],%[fx:int(255*$p.b+.5)]" info: 2>/dev/null
}

# e2e_count_colour FILE X Y W H COLOUR: how many pels of the region have the colour (e.g. "#2E5FA8").
e2e_count_colour() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fill black +opaque "$6" -fill white -opaque "$6" \
    -format "%[fx:mean*w*h]" info: 2>/dev/null | cut -d. -f1
}

e2e_title() { xdotool getwindowname "$1"; }

# e2e_wait_until SECONDS COMMAND...: retries the command until it succeeds.
e2e_wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# e2e_close WINDOW: Alt+F4 on it, as a person closes a window, and once more if the program is
# still running after a few seconds (on a loaded machine the window manager has been seen to miss
# the first); for tests whose subject is not the closing itself. Then e2e_stop 0.
e2e_close() {
  e2e_activate "$1"
  e2e_key alt+F4
  if ! e2e_wait_until 5 eval '! kill -0 "$E2E_PID" 2>/dev/null'; then
    echo "note: the program still runs 5 s after Alt+F4; pressing it again" >&2
    e2e_activate "$1"
    e2e_key alt+F4
  fi
  e2e_stop 0
}

# e2e_stop [EXPECTED_STATUS] [SECONDS]: waits for the program to end and checks its exit status.
e2e_stop() {
  local expected=${1:-0} seconds=${2:-10} status
  local deadline=$((SECONDS + seconds))
  while kill -0 "$E2E_PID" 2>/dev/null; do
    if [ $SECONDS -ge $deadline ]; then
      kill "$E2E_PID" 2>/dev/null
      e2e_fail "program did not end within ${seconds}s"
    fi
    sleep 0.1
  done
  wait "$E2E_PID"
  status=$?
  E2E_PID=""
  [ "$status" -eq "$expected" ] || e2e_fail "exit status $status, expected $expected; stderr: $(cat "$E2E_TMP/stderr")"
}
