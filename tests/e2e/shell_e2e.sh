#!/usr/bin/env bash
# The shell end to end under Xvfb and openbox, driven as a person would: the erased start, the About
# box closed with Enter and with Esc, a directory or file argument choosing where the first Open
# dialog starts, names typed with composed letters (dead keys, the Compose key), and exit status 0
# once the frame is closed. shell_e2e.sh CASE PROGRAM OUTDIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_require_display
case_name=${1:?usage: shell_e2e.sh CASE PROGRAM OUTDIR}
program=$(realpath "${2:?usage: shell_e2e.sh CASE PROGRAM OUTDIR}")
out=${3:?usage: shell_e2e.sh CASE PROGRAM OUTDIR}
samples=$here/../../samples

# Drive C: is our own tree: DIRA holds ONLYA.BMP (two colours), DIRB ONLYB.BMP.
mkdir -p "$E2E_TMP/dira" "$E2E_TMP/dirb"
cp "$samples/rings1.bmp" "$E2E_TMP/dira/onlya.bmp"
cp "$samples/bars4.bmp" "$E2E_TMP/dirb/onlyb.bmp"
export LANTORIX_DRIVES="C=$E2E_TMP"
cd "$E2E_TMP"

start() {  # start [ARG]: the program with the frame active
  e2e_start "$program" "$@"
  frame=$(e2e_wait_window "" 20) || e2e_fail "the frame did not appear"
  e2e_activate "$frame"
  e2e_wait_until 10 is_active "$frame" || e2e_fail "the frame never became active"
  sleep 0.3
}

window_count() { e2e_windows | wc -l; }

# The number of colours inside the client area, below the menu bar and away from the borders.
client_colours() {
  local shot=$out/$case_name-client.png
  e2e_screenshot "$shot" "$frame" || e2e_fail "no screenshot"
  e2e_geometry "$frame"
  convert "$shot" -crop "$((WIDTH - 20))x$((HEIGHT - 60))+10+50" +repage -format '%k' info:
}

# Sets dialog to a window of the program that is neither the frame nor the pulled-down menu.
dialog_up() {
  dialog=$(e2e_windows | grep -vx -e "$frame" -e "$menu" | head -1)
  [ -n "$dialog" ]
}
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# menu_command LETTER: File, and once its menu is up the item's mnemonic; then waits for the dialog
# it opens and makes that the active window, as a person looks before typing.
menu_command() {
  e2e_activate "$frame"
  e2e_key alt+f
  e2e_wait_until 10 test "$(window_count)" -eq 2 || e2e_fail "the File menu did not open"
  menu=$(e2e_windows | grep -vx "$frame" | head -1)
  e2e_key "$1"
  e2e_wait_until 10 dialog_up || e2e_fail "no dialog after File > $1"
  e2e_activate "$dialog"
  e2e_wait_until 10 is_active "$dialog" || e2e_fail "the dialog never became active"
}

open_file() {  # open_file NAME: File > Open..., the name typed, Enter
  menu_command o
  e2e_type "$1"
  e2e_key Return
  e2e_wait_until 10 test "$(window_count)" -eq 1 || e2e_fail "the Open-file dialog stayed"
  sleep 0.3
}

close_frame() {
  e2e_activate "$frame"
  e2e_wait_until 10 is_active "$frame" || e2e_fail "the frame never became active"
  e2e_key alt+F4
  e2e_stop 0 20
  kill -0 "$frame_pid" 2>/dev/null && e2e_fail "the process is still there"
  return 0
}

case $case_name in
no_argument)
  start
  frame_pid=$E2E_PID
  t=$(e2e_title "$frame")
  [ "$t" = Lantorix ] || e2e_fail "title '$t', not the program's name"
  [ "$(client_colours)" -eq 1 ] || e2e_fail "the client area is not erased"
  close_frame
  ;;
about)
  start
  frame_pid=$E2E_PID
  for key in Return Escape; do
    menu_command b
    sleep 0.3
    e2e_screenshot "$out/about-$key.png" "$dialog"
    [ "$(identify -format '%k' "$out/about-$key.png")" -gt 2 ] || e2e_fail "the About box shows nothing"
    e2e_key "$key"
    e2e_wait_until 10 test "$(window_count)" -eq 1 || e2e_fail "$key left the About box open"
  done
  [ "$(e2e_title "$frame")" = Lantorix ] || e2e_fail "the About box changed the title"
  close_frame
  ;;
directory_argument)
  for arg in "$E2E_TMP/dira/" "dira"; do  # a host path, and a plain name tried as a directory
    start "$arg"
    frame_pid=$E2E_PID
    [ "$(e2e_title "$frame")" = Lantorix ] || e2e_fail "title set from the argument $arg"
    open_file ONLYA.BMP
    [ "$(e2e_title "$frame")" = 'C:\DIRA\ONLYA.BMP' ] || e2e_fail "$arg: Open started elsewhere: '$(e2e_title "$frame")'"
    [ "$(client_colours)" -eq 2 ] || e2e_fail "the two-colour picture is not shown stretched"
    close_frame
  done
  ;;
file_argument)
  start "$E2E_TMP/dirb/onlyb.bmp"
  frame_pid=$E2E_PID
  [ "$(e2e_title "$frame")" = Lantorix ] || e2e_fail "title set from the argument"
  [ "$(client_colours)" -eq 1 ] || e2e_fail "something was shown because of the argument"
  open_file ONLYB.BMP
  [ "$(e2e_title "$frame")" = 'C:\DIRB\ONLYB.BMP' ] || e2e_fail "Open started elsewhere: '$(e2e_title "$frame")'"
  close_frame
  ;;
composed_name)
  # Letters typed as sequences of keys, which the X library composes: a dead key, the Compose
  # key, and a sequence of the user's own table (XCOMPOSEFILE, which takes in the locale's).
  for letter in é à ü; do cp "$samples/rings1.bmp" "$E2E_TMP/dira/caf$letter.bmp"; done
  printf 'include "%%L"\n<Multi_key> <z> <z> : "ü"\n' >"$E2E_TMP/compose"
  XCOMPOSEFILE=$E2E_TMP/compose start "$E2E_TMP/dira/"
  frame_pid=$E2E_PID
  for typed in "é:dead_acute e" "à:Multi_key grave a" "ü:Multi_key z z"; do
    menu_command o
    e2e_type caf
    e2e_key ${typed#*:}
    e2e_type .bmp
    e2e_key Return
    e2e_wait_until 10 test "$(window_count)" -eq 1 || e2e_fail "${typed#*:}: the Open-file dialog stayed"
    sleep 0.3
    want="C:\\DIRA\\CAF${typed%%:*}.BMP"
    [ "$(e2e_title "$frame")" = "$want" ] || e2e_fail "${typed#*:}: '$(e2e_title "$frame")', not '$want'"
  done
  close_frame
  ;;
*)
  e2e_fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
