#!/usr/bin/env bash
# The About dialog of the built program under Xvfb: it opens over the frame, takes the keyboard and
# the mouse while the frame takes neither, and ends with Enter, Esc and a click on OK.
# Usage: about_dialog.sh PATH_TO_LANTORIX
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_require_display
program=${1:?usage: about_dialog.sh PATH_TO_LANTORIX}

e2e_start "$program"
frame=$(e2e_wait_window) || e2e_fail "no frame"
e2e_activate "$frame"

window_count() { e2e_windows | wc -l; }
# The window manager settles the focus a moment after a window comes or goes: wait for the frame
# to be active before typing to it.
frame_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$frame" ]; }
dialog_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]; }
open_about() {
  e2e_activate "$frame"
  e2e_wait_until 5 frame_active || e2e_fail "the frame is not active before $1"
  e2e_key alt+f
  e2e_key b
  e2e_wait_until 5 test "$(window_count)" -ge 2 || e2e_fail "no About dialog after $1"
  dialog=$(e2e_windows | grep -v "^$frame\$" | head -1)
  e2e_wait_until 5 dialog_active || e2e_fail "the dialog did not take the focus after $1"
  sleep 0.3  # mapped is not yet placed and drawn
}
closed() { test "$(window_count)" -eq 1; }
# A point of the frame, in its coordinates, that the dialog does not cover: near one of the
# frame's lower corners or its upper right, below the menu bar.
frame_point_outside_dialog() {
  local fx fy fw fh inset bar px py
  e2e_geometry "$frame"
  fx=$X fy=$Y fw=$WIDTH fh=$HEIGHT
  e2e_geometry "$dialog"
  inset=$(e2e_scaled 10) bar=$(e2e_scaled 40)
  for point in "$inset $((fh - inset))" "$((fw - inset)) $((fh - inset))" "$((fw - inset)) $bar"; do
    read -r px py <<<"$point"
    if [ $((fx + px)) -lt "$X" ] || [ $((fx + px)) -ge $((X + WIDTH)) ] ||
      [ $((fy + py)) -lt "$Y" ] || [ $((fy + py)) -ge $((Y + HEIGHT)) ]; then
      echo "$px $py"
      return 0
    fi
  done
  return 1
}

open_about "Alt+F, B"
e2e_screenshot "$E2E_TMP/about.png" "$dialog"
e2e_geometry "$dialog"
# The OK button is the default one: its dark edge shows at the bottom centre of the dialog, in the
# lowest 30 of its 88 dialog units.
[ "$(e2e_count_colour "$E2E_TMP/about.png" 0 $((HEIGHT - HEIGHT * 30 / 88)) "$WIDTH" $((HEIGHT * 30 / 88)) "#404040")" -gt 40 ] ||
  e2e_fail "no default button drawn"
e2e_key Return
e2e_wait_until 5 closed || e2e_fail "Enter did not close the dialog"

open_about "the second Alt+F, B"
# A click on the frame while the dialog runs changes nothing: the dialog stays.
read -r x y < <(frame_point_outside_dialog) || e2e_fail "the dialog covers the frame"
e2e_click "$frame" "$x" "$y"
sleep 0.3
[ "$(window_count)" -ge 2 ] || e2e_fail "a click on the frame ended the dialog"
e2e_wait_until 5 dialog_active || e2e_fail "the dialog lost the focus to the frame"
e2e_key Escape
e2e_wait_until 5 closed || e2e_fail "Esc did not close the dialog"

open_about "the third Alt+F, B"
# OK: 80 to 120 across the About box's 200 dialog units, 8 to 24 up its 88.
read -r x y < <(e2e_dialog_point "$dialog" 200 88 100 16)
e2e_click "$dialog" "$x" "$y"
e2e_wait_until 5 closed || e2e_fail "a click on OK did not close the dialog"

# The frame takes input again: Alt+F4 ends the program with status 0.
e2e_activate "$frame"
e2e_key alt+F4
e2e_stop 0
echo "ok"
