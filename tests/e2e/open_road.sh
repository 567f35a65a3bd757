#!/usr/bin/env bash
# The road of a typical open, driven as a person would: File > Open..., a typed name; double-clicks
# into a directory and on a file; back with .. and a file chosen by keyboard; another drive; Esc.
# Each time the title names the file and the client shows its pels exactly, at 1:1 and at twice
# the size after the frame is resized.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_require_display
program=$(realpath "${1:?usage: open_road.sh PROGRAM PICTURE_TOOL}")
tool=$(realpath "${2:?usage: open_road.sh PROGRAM PICTURE_TOOL}")

# Drive C: PICS with QUAD.BMP (1), STRIPES.BMP (2) and OLD with GREEN.BMP (3); drive D: ART with
# SUN.BMP (4). All pictures are 80 x 60 pels.
cx=80 cy=60
mkdir -p "$E2E_TMP/c/pics/old" "$E2E_TMP/d/art"
"$tool" write "$E2E_TMP/c/pics/quad.bmp" 1 $cx $cy
"$tool" write "$E2E_TMP/c/pics/stripes.bmp" 2 $cx $cy
"$tool" write "$E2E_TMP/c/pics/old/green.bmp" 3 $cx $cy
"$tool" write "$E2E_TMP/d/art/sun.bmp" 4 $cx $cy

cd "$E2E_TMP/c"
LANTORIX_DRIVES="C=$E2E_TMP/c;D=$E2E_TMP/d" e2e_start "$program"
frame=$(e2e_wait_window) || e2e_fail "the frame did not appear"
shot=0

# File > Open... by keyboard; sets dlg and its size.
open_dialog() {
  e2e_activate "$frame"
  e2e_key alt+f Return
  e2e_wait_until 5 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "$1: no Open-file dialog"
  dlg=$(e2e_windows | grep -v "^$frame\$" | head -1)
  e2e_activate "$dlg"
  e2e_geometry "$dlg"
  dialog_width=$WIDTH dialog_height=$HEIGHT
}

# row_point LIST ROW: the centre of a row of a list (dir or file) in the dialog's coordinates. In the
# dialog's 240 x 170 units the lists start 16 and 134 across and end 96 up, inside a border of a
# line; a row is as high as the font, 8 y units, and 2 pels more at 1x.
row_point() {
  local left=16 x top
  [ "$1" = file ] && left=134
  read -r x top < <(e2e_dialog_point "$dlg" 240 170 $((left + 30)) 96)
  awk -v x="$x" -v top="$top" -v h="$dialog_height" -v row="$2" -v line="$(e2e_line)" \
    -v pad="$(e2e_scaled 2)" 'BEGIN { rh = int(8 * h / 170 + 0.5) + pad
    printf "%d %d\n", x, top + line + row * rh + rh / 2 }'
}

# As a person double-clicks: each press held a tenth of a second, so that a double-click that
# closes the dialog is released after the dialog has gone.
double_click_row() {
  read -r x y < <(row_point "$1" "$2")
  xdotool mousemove --window "$dlg" "$x" "$y" sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 sleep 0.08 \
    mousedown 1 sleep 0.1 mouseup 1
  sleep 0.4
}

dialog_ends() {
  e2e_wait_until 5 test "$(e2e_windows | wc -l)" -eq 1 || e2e_fail "$1: the dialog stays"
  sleep 0.4
}

# expect_shown WHAT TITLE SEED: the title, then the client's pels now, at 1:1 and at twice the size.
expect_shown() {
  local what=$1 title=$2 seed=$3 at
  [ "$(e2e_title "$frame")" = "$title" ] || e2e_fail "$what: title '$(e2e_title "$frame")', expected '$title'"
  picture now
  read -r _ bar <<<"$at"
  [ -n "$bar" ] || e2e_fail "$what: picture $seed not in the window"
  for scale in 1 2; do
    xdotool windowsize --sync "$frame" $((cx * scale)) $((cy * scale + bar)) >/dev/null 2>&1
    sleep 0.5
    picture $scale
    [ "$at" = "0 $bar" ] || e2e_fail "$what: picture $seed not exact at ${scale}:1 (found at '$at'; see $E2E_TMP)"
  done
}

# picture SCALE|now: sets `at` to where picture $seed is in a screenshot of the frame.
picture() {
  shot=$((shot + 1))
  e2e_screenshot "$E2E_TMP/shot$shot.png" "$frame"
  convert "$E2E_TMP/shot$shot.png" "$E2E_TMP/shot$shot.ppm"
  if [ "$1" = now ]; then
    at=$("$tool" origin "$E2E_TMP/shot$shot.ppm" "$seed")
  else
    at=$("$tool" find "$E2E_TMP/shot$shot.ppm" "$seed" $cx $cy "$1")
  fi
}

e2e_activate "$frame"
sleep 0.3

# 1. A typed name: the resolver makes C:\PICS current.
open_dialog "typed name"
e2e_type 'pics\quad.bmp'
e2e_key Return
dialog_ends "typed name"
expect_shown "typed name" 'C:\PICS\QUAD.BMP' 1

# 2. Double-clicks: the directory OLD (C:, D:, .., OLD), then its one file.
open_dialog "double-click"
double_click_row dir 3
double_click_row file 0
dialog_ends "double-click"
expect_shown "double-click" 'C:\PICS\OLD\GREEN.BMP' 3

# The first click after that, on File, is taken (the release of the double-click came after the
# dialog had gone).
e2e_activate "$frame"
read -r file_x file_y < <(e2e_file_menu_point)
e2e_click "$frame" "$file_x" "$file_y"
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "after the double-click, a click on File was lost"
e2e_key Escape Escape
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 1 || e2e_fail "Esc: the pull-down stays"

# 3. By keyboard: Tab to the directories, the last one (C:, D:, ..) and Enter to go back; Tab to the
#    files, the first, the next, Enter.
open_dialog "keyboard"
e2e_key Tab End Return
e2e_key Tab Home Down Return
dialog_ends "keyboard"
expect_shown "keyboard" 'C:\PICS\STRIPES.BMP' 2

# 4. Drive D (C:, D:, ..), its directory ART (C:, D:, ART) and its file.
open_dialog "drive"
double_click_row dir 1
double_click_row dir 2
double_click_row file 0
dialog_ends "drive"
expect_shown "drive" 'D:\ART\SUN.BMP' 4

# 5. Esc changes nothing.
open_dialog "Esc"
e2e_type 'c:\pics\quad.bmp'
e2e_key Escape
dialog_ends "Esc"
expect_shown "Esc" 'D:\ART\SUN.BMP' 4

e2e_activate "$frame"
e2e_key alt+F4
e2e_stop 0
echo "open road: ok"
