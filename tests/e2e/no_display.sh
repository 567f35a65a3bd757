#!/usr/bin/env bash
# Without a usable X display the program names the display and the cause on one line of standard
# error and ends at once, with status 0: DISPLAY unset or empty, no server there, a server that
# refuses us (an access list without our cookie), a socket that closes every connection.
set -u
program=${1:?usage: no_display.sh PROGRAM}
tmp=$(mktemp -d)
xvfb="" closer=""
trap '[ -n "$xvfb" ] && kill "$xvfb"; [ -n "$closer" ] && kill "$closer"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xauth python3; do command -v $tool >/dev/null || fail "no $tool"; done

# A display number that nothing serves, neither on a socket in the file system nor an abstract one.
free_display() {
  local n
  for n in $(shuf -i 3000-9000 -n 50); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix ||
      { echo $n; return 0; }
  done
  return 1
}

# case DISPLAY|- EXPECTED_LINE_REGEX: "-" runs the program without DISPLAY.
case_of() {
  local display=$1 expected=$2 status
  local -a env_args=(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u DISPLAY)
  [ "$display" = - ] || env_args+=(DISPLAY="$display")
  env_args+=(XAUTHORITY="$tmp/none" DBUS_SESSION_BUS_ADDRESS=disabled:)
  timeout 20 "${env_args[@]}" "$program" >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 0 ] || fail "DISPLAY=$display: status $status, stderr: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "DISPLAY=$display: standard output: $(cat "$tmp/out")"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "DISPLAY=$display: stderr is not one line: $(cat "$tmp/err")"
  grep -Eqx "$expected" "$tmp/err" || fail "DISPLAY=$display: $(cat "$tmp/err")"
}

case_of - 'lantorix: cannot open the X display: DISPLAY is not set'
case_of '' 'lantorix: cannot open the X display: DISPLAY is empty'
n=$(free_display) || fail "no free display number"
case_of ":$n" "lantorix: cannot open the X display ':$n': no X server is running there"

# A server whose access list holds one cookie, which the program does not have.
: >"$tmp/cookies"
xauth -q -f "$tmp/cookies" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" || fail "xauth"
mkfifo "$tmp/fd"
Xvfb -displayfd 3 -nolisten tcp -auth "$tmp/cookies" 3>"$tmp/fd" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 n <"$tmp/fd" || fail "Xvfb did not start"
case_of ":$n" "lantorix: cannot open the X display ':$n': the X server refused the connection: .+"

# Something on the display's socket that closes every connection at once.
n=$(free_display) || fail "no free display number"
python3 - "$n" >"$tmp/closer" <<'EOF' &
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
s.listen(8)
print("ready", flush=True)
s.settimeout(30)
try:
    while True:
        s.accept()[0].close()
except socket.timeout:
    pass
EOF
closer=$!
for _ in $(seq 100); do [ -s "$tmp/closer" ] && break; sleep 0.05; done
[ -s "$tmp/closer" ] || fail "the closing socket did not start"
case_of ":$n" "lantorix: cannot open the X display ':$n': the X server closed the connection"
echo "no display: ok"
