#!/usr/bin/env bash
# The Open-file dialog on desktops of different scales: as before without Xft.dpi and at 96 dots
# per inch, twice as large with its text twice as high at 192, and at LANTORIX_SCALE when that is
# set. Xft.dpi is a setting of the X server, so the test has a display of its own.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_private_desktop
program=${1:?usage: high_dpi.sh PROGRAM}
command -v xrdb >/dev/null || { echo "skipped: no xrdb" >&2; exit 77; }
pics=$E2E_TMP/pics
mkdir -p "$pics/old" && touch "$pics/a.bmp" "$pics/b.bmp"

# open_dialog TAG [VARIABLE=VALUE...]: the dialog's picture in TAG.png; DX DY DW DH its geometry.
open_dialog() {
  local tag=$1 frame dialog
  shift
  e2e_start env "$@" "$program" "$pics"
  frame=$(e2e_wait_window) || e2e_fail "$tag: the frame did not appear"
  e2e_activate "$frame"
  e2e_key alt+f o
  e2e_wait_until 5 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "$tag: no dialog"
  dialog=$(e2e_windows | grep -v "^$frame\$" | head -1)
  e2e_key Tab  # the focus leaves the entry field, and with it the blinking caret
  sleep 0.3
  e2e_geometry "$dialog"
  DX=$X DY=$Y DW=$WIDTH DH=$HEIGHT
  e2e_screenshot "$E2E_TMP/$tag.png" "$dialog"
  e2e_key Escape
  e2e_wait_until 5 test "$(e2e_windows | wc -l)" -eq 1 || e2e_fail "$tag: Esc left the dialog"
  e2e_activate "$frame"
  e2e_key alt+F4
  e2e_stop 0
}

# heading_height TAG: the height of the ink of "Open File", in the dialog's top tenth.
heading_height() {
  convert "$E2E_TMP/$1.png" -crop "$((DW * 8 / 10))x$((DH / 10))+$((DW / 10))+$((DH / 60))" +repage \
    -colorspace gray -threshold 50% -trim -format '%h' info:
}

open_dialog plain
plain_x=$DX plain_w=$DW plain_h=$DH plain_text=$(heading_height plain)
[ "$plain_w"x"$plain_h" = 480x340 ] || e2e_fail "plain: ${plain_w}x$plain_h"

echo "Xft.dpi: 96" | xrdb -merge
open_dialog dpi96
[ "$(compare -metric AE "$E2E_TMP/plain.png" "$E2E_TMP/dpi96.png" null: 2>&1)" = 0 ] ||
  e2e_fail "at 96 dpi the dialog differs from the plain one"

echo "Xft.dpi: 192" | xrdb -merge
open_dialog dpi192
[ "$DW"x"$DH" = "$((2 * plain_w))x$((2 * plain_h))" ] || e2e_fail "192 dpi: ${DW}x$DH"
[ "$DX" -eq $((2 * plain_x)) ] || e2e_fail "192 dpi: placed at x $DX, not at twice $plain_x"
text=$(heading_height dpi192)
[ "$text" -ge $((2 * plain_text - 2)) ] && [ "$text" -le $((2 * plain_text + 2)) ] ||
  e2e_fail "192 dpi: the heading is $text pels high, at 96 $plain_text"

open_dialog scale15 LANTORIX_SCALE=1.5
[ "$DW"x"$DH" = 720x510 ] || e2e_fail "LANTORIX_SCALE=1.5 over 192 dpi: ${DW}x$DH"

# A setting that is no such number is reported, without its control characters, and ignored.
open_dialog refused LANTORIX_SCALE=$'2x\e[0m'
[ "$DW"x"$DH" = 960x680 ] || e2e_fail "a refused LANTORIX_SCALE over 192 dpi: ${DW}x$DH"
[ "$(cat "$E2E_TMP/stderr")" = 'lantorix: LANTORIX_SCALE "2x?[0m" ignored: not a number from 1 to 4' ] ||
  e2e_fail "refused LANTORIX_SCALE: $(cat -v "$E2E_TMP/stderr")"
echo "high dpi: ok (heading $plain_text and $text pels high)"
