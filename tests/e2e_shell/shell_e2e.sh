#!/usr/bin/env bash
# End-to-end tests of the program on a desktop (Xvfb and openbox, set up by scripts/with-desktop.sh),
# driven by xdotool like a user: shell_e2e.sh CASE LANTORIX OUTDIR. Exit 77 skips without a desktop.
set -u
case_name=$1
lantorix=$2
out=$3
[ -n "${LX_E2E_DISPLAY:-}" ] || { echo "no desktop (LX_E2E_DISPLAY unset): skipped"; exit 77; }
export DISPLAY=$LX_E2E_DISPLAY
unset LANTORIX_DRIVES
here=$(cd "$(dirname "$0")" && pwd)
export DBUS_SESSION_BUS_ADDRESS=disabled:
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}
samples=$here/../../samples

fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# A tree of our own whose names are valid 8.3 names, so its drive form is plain upper case.
tree=$(mktemp -d /tmp/lxeXXXXX)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/dira" "$tree/dirb"
cp "$samples/rings1.bmp" "$tree/dira/onlya.bmp"
cp "$samples/bars4.bmp" "$tree/dirb/onlyb.bmp"
dos() { local p="C:$1"; p=${p//\//\\}; echo "${p^^}"; }

windows() { xdotool search --pid "$pid" 2>/dev/null; }
window_count() { windows | wc -l; }
wait_windows() {  # wait_windows N: until the program has N windows
    for _ in $(seq 100); do [ "$(window_count)" -eq "$1" ] && return 0; sleep 0.05; done
    fail "expected $1 windows of the program, found $(window_count)"
}

start() {  # start [ARG]: in $tree, with the frame active
    if [ $# -gt 0 ]; then (cd "$tree" && exec "$lantorix" "$1") & else (cd "$tree" && exec "$lantorix") & fi
    pid=$!
    wait_windows 1
    frame=$(windows | head -1)
    xdotool windowactivate --sync "$frame" >/dev/null 2>&1
    sleep 0.3
}

title() { xdotool getwindowname "$frame"; }

# The number of colours inside the client area (below the menu bar, away from the borders).
client_colours() {
    import -window "$frame" "$out/$case_name-client.png" 2>/dev/null || fail "no screenshot"
    local size w h
    size=$(identify -format '%w %h' "$out/$case_name-client.png")
    w=${size% *}; h=${size#* }
    convert "$out/$case_name-client.png" -crop "$((w - 20))x$((h - 60))+10+50" +repage -format '%k' info:
}

open_file() {  # open_file NAME: File > Open..., type the name, Enter
    xdotool key alt+f; sleep 0.2; xdotool key o
    wait_windows 2
    sleep 0.2
    xdotool type --delay 20 "$1"; xdotool key Return
    wait_windows 1
    sleep 0.3
}

close_and_expect_exit_0() {
    xdotool windowactivate --sync "$frame" >/dev/null 2>&1
    xdotool key alt+F4
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && fail "the program still runs after its frame was closed"
    wait "$pid"; local status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
    pid=
}

case $case_name in
no_argument)
    start
    t=$(title)
    [[ "$t" != *\\* && "$t" != *.BMP* ]] || fail "title '$t' names a file"
    [ "$(client_colours)" -eq 1 ] || fail "the client area is not erased"
    close_and_expect_exit_0
    ;;
about)
    start
    for key in Return Escape; do
        xdotool key alt+f; sleep 0.2; xdotool key b
        wait_windows 2
        sleep 0.3
        dialog=$(windows | grep -vx "$frame" | head -1)
        import -window "$dialog" "$out/about-$key.png" 2>/dev/null
        [ "$(identify -format '%k' "$out/about-$key.png")" -gt 2 ] || fail "the About box shows nothing"
        xdotool key "$key"
        wait_windows 1
    done
    [ -z "$(title)" ] || fail "the About box changed the title"
    close_and_expect_exit_0
    ;;
directory_argument)
    for arg in "$tree/dira/" "dira"; do  # a host path, and a plain name tried as a directory
        start "$arg"
        [ -z "$(title)" ] || fail "title set from the argument"
        open_file ONLYA.BMP
        [ "$(title)" = "$(dos "$tree/dira/onlya.bmp")" ] || fail "first Open started elsewhere: '$(title)'"
        [ "$(client_colours)" -eq 2 ] || fail "the two-colour picture is not shown stretched"
        close_and_expect_exit_0
    done
    ;;
file_argument)
    start "$tree/dirb/onlyb.bmp"
    [ -z "$(title)" ] || fail "title set from the argument"
    [ "$(client_colours)" -eq 1 ] || fail "something was shown because of the argument"
    open_file ONLYB.BMP
    [ "$(title)" = "$(dos "$tree/dirb/onlyb.bmp")" ] || fail "first Open started elsewhere: '$(title)'"
    close_and_expect_exit_0
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
