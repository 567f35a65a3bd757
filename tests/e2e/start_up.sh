#!/usr/bin/env bash
# The program's start: --help and --version answer on standard output without a display, and
# SDL_VIDEODRIVER=wayland, common on Wayland desktops, still brings the frame up on X11 with one
# line that says so.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_require_display
program=${1:?usage: start_up.sh PROGRAM VERSION}
version=${2:?}

# answer OPTION FIRST_LINE: run without a display (no window, no X connection), status 0, the
# answer on standard output alone.
answer() {
  env -u DISPLAY timeout 10 "$program" "$1" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  local status=$?
  [ "$status" -eq 0 ] || e2e_fail "$1: status $status, stderr: $(cat "$E2E_TMP/err")"
  [ ! -s "$E2E_TMP/err" ] || e2e_fail "$1: stderr: $(cat "$E2E_TMP/err")"
  [ "$(head -1 "$E2E_TMP/out")" = "$2" ] || e2e_fail "$1: $(head -1 "$E2E_TMP/out")"
}
answer --version "lantorix $version"
[ "$(wc -l <"$E2E_TMP/out")" -eq 1 ] || e2e_fail "--version: $(cat "$E2E_TMP/out")"
answer --help "Usage: lantorix [NAME]"
for word in DISPLAY LANTORIX_DRIVES LANTORIX_SCALE NO_AT_BRIDGE "./--NAME" "man lantorix"; do
  grep -qF -- "$word" "$E2E_TMP/out" || e2e_fail "--help does not name $word"
done

# Without a Wayland compositor SDL's own Wayland driver would not start at all: the frame shows
# only because the program stays on X11.
SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-lantorix-none e2e_start "$program"
frame=$(e2e_wait_window) || e2e_fail "SDL_VIDEODRIVER=wayland: no frame; stderr: $(cat "$E2E_TMP/stderr")"
[ "$(e2e_title "$frame")" = Lantorix ] || e2e_fail "title: $(e2e_title "$frame")"
e2e_close "$frame"
[ "$(cat "$E2E_TMP/stderr")" = "lantorix: SDL_VIDEODRIVER=wayland is ignored: Lantorix runs on X11" ] ||
  e2e_fail "stderr: $(cat "$E2E_TMP/stderr")"
echo "start-up: ok"
