#!/usr/bin/env bash
# The program's frame under a real X server and window manager: the File pull-down by keyboard and
# by mouse, a resize, the least size, and the exit status after the frame is closed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_require_display
program=${1:?usage: frame_menu.sh PROGRAM}

highlight="#2E5FA8"
e2e_start "$program"
frame=$(e2e_wait_window) || e2e_fail "the frame did not appear"
e2e_activate "$frame"
sleep 0.3
[ "$(e2e_windows | wc -l)" -eq 1 ] || e2e_fail "more than the frame is showing"

# Alt+F pulls File down, with Open highlighted, in a window of its own.
e2e_key alt+f
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "Alt+F: no pull-down"
popup=$(e2e_windows | grep -v "^$frame\$" | head -1)
e2e_screenshot "$E2E_TMP/keyboard.png" "$popup"
[ "$(e2e_count_colour "$E2E_TMP/keyboard.png" 0 0 "$(e2e_scaled 100)" "$(e2e_scaled 24)" "$highlight")" -gt 500 ] ||
  e2e_fail "Alt+F: Open is not highlighted"
e2e_key Escape Escape
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 1 || e2e_fail "Esc: the pull-down stays"

# A click on File pulls it down; a click in the client closes it again.
read -r file_x file_y < <(e2e_file_menu_point)
e2e_click "$frame" "$file_x" "$file_y"
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "click: no pull-down"
e2e_screenshot "$E2E_TMP/mouse.png"
popup=$(e2e_windows | grep -v "^$frame\$" | head -1)
e2e_geometry "$popup"
px=$X py=$Y pw=$WIDTH ph=$HEIGHT
e2e_geometry "$frame"
[ "$px" -ge "$X" ] && [ "$py" -ge "$Y" ] && [ "$py" -le $((Y + 40)) ] || e2e_fail "the pull-down is not under File"
dark=$(e2e_count_colour "$E2E_TMP/mouse.png" "$px" "$py" "$pw" "$ph" "#000000")
[ "$dark" -gt 50 ] || e2e_fail "the pull-down shows no text"
e2e_geometry "$frame"
e2e_click "$frame" $((WIDTH * 3 / 4)) $((HEIGHT * 3 / 4))
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 1 || e2e_fail "a click elsewhere left the pull-down"

# A click on an item chooses it: About brings its dialog, Enter closes that.
e2e_click "$frame" "$file_x" "$file_y"
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "click: no pull-down for About"
popup=$(e2e_windows | grep -v "^$frame\$" | head -1)
# About is the last row: the pull-down is Open, a separator 8 pels high at 1x and About, inside a
# border of two lines.
e2e_geometry "$popup"
border=$((2 * $(e2e_line))) separator=$(e2e_scaled 8)
row=$(((HEIGHT - 2 * border - separator) / 2))
e2e_click "$popup" "$(e2e_scaled 40)" $((HEIGHT - border - row / 2))
e2e_wait_until 5 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "About: no dialog"
[ "$(e2e_windows | grep -c "^$popup\$")" -eq 0 ] || e2e_fail "About: the pull-down stayed"
e2e_key Return
e2e_wait_until 5 test "$(e2e_windows | wc -l)" -eq 1 || e2e_fail "About: Enter left the dialog"

# A resize repaints the whole client.
xdotool windowsize --sync "$frame" 500 350
sleep 0.5
e2e_screenshot "$E2E_TMP/resized.png" "$frame"
e2e_geometry "$frame"
[ "$WIDTH" -eq 500 ] || e2e_fail "resize: width $WIDTH"
[ "$(e2e_pixel "$E2E_TMP/resized.png" 490 340)" = "255,255,255" ] || e2e_fail "resize: client not repainted"

# The least size, as the window manager is told it: the File item and a line of client area (16
# pels at 1x), which is still painted.
read -r least_w least_h < <(xprop -id "$frame" WM_NORMAL_HINTS |
  sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\)/\1 \2/p')
[ "${least_w:-0}" -ge 30 ] && [ "${least_h:-0}" -ge 32 ] || e2e_fail "least size ${least_w:-none} x ${least_h:-none}"
xdotool windowsize "$frame" 30 10
e2e_wait_until 5 eval 'e2e_geometry "$frame"; [ "$WIDTH" -lt 500 ]' || e2e_fail "shrink: still $WIDTH x $HEIGHT"
sleep 0.5
e2e_geometry "$frame"
[ "$WIDTH"x"$HEIGHT" = "$least_w"x"$least_h" ] || e2e_fail "shrunk to $WIDTH x $HEIGHT, the least is $least_w x $least_h"
e2e_screenshot "$E2E_TMP/least.png" "$frame"
[ "$(e2e_count_colour "$E2E_TMP/least.png" 0 0 "$WIDTH" $((HEIGHT - 16)) "#000000")" -gt 10 ] ||
  e2e_fail "least size: no File"
[ "$(e2e_count_colour "$E2E_TMP/least.png" 0 $((HEIGHT - 16)) "$WIDTH" 16 "#FFFFFF")" -eq $((WIDTH * 16)) ] ||
  e2e_fail "least size: the client line is not painted"

# Closing the frame ends the program with status 0.
e2e_activate "$frame"
e2e_key alt+F4
e2e_stop 0
echo "frame and menu: ok"
