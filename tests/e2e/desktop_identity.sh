#!/usr/bin/env bash
# What the window manager sees of the program's windows: the class, process, icon, role and window
# group (the frame's) of the frame, the pull-down and a dialog, the dialog kept above the frame and
# given the frame's activation, and the program's name as the frame's title before the first Open.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_require_display
program=${1:?usage: desktop_identity.sh PROGRAM}

# prop WINDOW PROPERTY: the value as xprop prints it after "=" or ":".
prop() { xprop -id "$1" -notype "$2" 2>/dev/null | sed -E "s/^$2( = |: )//"; }

# identity WINDOW WHAT TYPE: the program's class, process and icon, the window's type, and the
# frame's window group.
identity() {
  [ "$(prop "$1" WM_CLASS)" = '"lantorix", "Lantorix"' ] || e2e_fail "$2: WM_CLASS $(prop "$1" WM_CLASS)"
  [ "$(prop "$1" WM_HINTS | sed -n 's/.*window id # of group leader: //p')" = "$(printf '0x%x' "$frame")" ] ||
    e2e_fail "$2: $(prop "$1" WM_HINTS | grep group), not the frame"
  [ "$(prop "$1" _NET_WM_PID)" = "$E2E_PID" ] || e2e_fail "$2: _NET_WM_PID $(prop "$1" _NET_WM_PID)"
  [ "$(prop "$1" _NET_WM_WINDOW_TYPE)" = "_NET_WM_WINDOW_TYPE_$3" ] ||
    e2e_fail "$2: type $(prop "$1" _NET_WM_WINDOW_TYPE)"
  xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0x$1\n' _NET_WM_ICON | grep -qx '_NET_WM_ICON=32x32' ||
    e2e_fail "$2: no 32 x 32 icon"
}

e2e_start "$program"
frame=$(e2e_wait_window) || e2e_fail "the frame did not appear"
e2e_activate "$frame"
identity "$frame" frame NORMAL
for name in WM_NAME _NET_WM_NAME; do
  [ "$(prop "$frame" $name)" = '"Lantorix"' ] || e2e_fail "frame title: $name $(prop "$frame" $name)"
done

e2e_key alt+f
e2e_wait_until 3 test "$(e2e_windows | wc -l)" -eq 2 || e2e_fail "Alt+F: no pull-down"
popup=$(e2e_windows | grep -v "^$frame\$" | head -1)
identity "$popup" pull-down DROPDOWN_MENU

e2e_key b
e2e_wait_until 5 test "$(e2e_windows | grep -vc "^$frame\$")" -eq 1 || e2e_fail "About: no dialog"
dialog=$(e2e_windows | grep -v "^$frame\$" | head -1)
[ "$dialog" != "$popup" ] || e2e_fail "About: the pull-down stayed"
identity "$dialog" dialog DIALOG
[ "$(prop "$dialog" WM_TRANSIENT_FOR)" = "$(printf 'window id # 0x%x' "$frame")" ] ||
  e2e_fail "dialog: WM_TRANSIENT_FOR $(prop "$dialog" WM_TRANSIENT_FOR)"
for state in MODAL SKIP_TASKBAR; do
  prop "$dialog" _NET_WM_STATE | grep -q "_NET_WM_STATE_$state" || e2e_fail "dialog: not $state"
done

# Activating the frame through the window manager brings the dialog forward instead.
timeout 5 xdotool windowactivate "$frame" >/dev/null 2>&1
sleep 0.5
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | while read -r id; do printf '%d\n' "$id"; done)
[ "$(echo "$stacking" | grep -nx "$dialog" | cut -d: -f1)" -gt "$(echo "$stacking" | grep -nx "$frame" | cut -d: -f1)" ] ||
  e2e_fail "the dialog is below the frame: $stacking"
e2e_wait_until 3 test "$(xdotool getactivewindow)" = "$dialog" || e2e_fail "the dialog is not active"

e2e_key Return
e2e_wait_until 5 test "$(e2e_windows | wc -l)" -eq 1 || e2e_fail "Enter left the dialog"
e2e_activate "$frame"
e2e_key alt+F4
e2e_stop 0
echo "desktop identity: ok"
