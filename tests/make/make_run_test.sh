#!/usr/bin/env bash
# make run in a fresh build tree: it shows the build's progress without make's directory lines,
# builds the viewer and what it links and no test, and starts the viewer; cmake --install then
# installs everything from that tree, the manual page too.
set -u
source_dir=${1:?usage: make_run_test.sh SOURCE_DIR SANITIZED}
sanitized=${2:-0}
here=$(cd "$(dirname "$0")" && pwd)
if [ "$sanitized" = 1 ]; then echo "skipped: the plain build checks make run" >&2; exit 77; fi
source "$here/../e2e/lib.sh"
e2e_private_desktop
build=$(mktemp -d)
trap 'rm -rf "$build"; e2e_cleanup' EXIT

# A make of its own, not a sub-make of the make test that may have started this one.
(cd "$source_dir" && exec env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make run BUILD="$build" JOBS=2) \
  >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
E2E_PID=$!

frame=""
while [ -z "$frame" ]; do
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "make run ended without a window: $(tail -5 "$E2E_TMP/stderr")"
  sleep 0.5
  frame=$(xdotool search --onlyvisible --classname lantorix 2>/dev/null | head -1)
done
[ "$(cat /proc/"$(xdotool getwindowpid "$frame")"/comm)" = lantorix ] || e2e_fail "the window is not the viewer's"

grep -q '^\[100%\] Built target lantorix$' "$E2E_TMP/stdout" || e2e_fail "no progress: $(head -5 "$E2E_TMP/stdout")"
entering='make.*: (Entering|Leaving) directory'
! grep -Eq "$entering" "$E2E_TMP/stdout" || e2e_fail "make's directory lines: $(grep -E -m 3 "$entering" "$E2E_TMP/stdout")"

# The only executables are the viewer, its accessibility module and the resource compiler that its
# build runs.
built=$(cd "$build" && find . -path ./CMakeFiles -prune -o -type f -perm -u+x -print | sort | tr '\n' ' ')
[ "$built" = "./bin/lantorix ./lantorix ./lib/lantorix/modules/liblantorix-atk.so ./resources/lxrc " ] || e2e_fail "executables built: $built"

e2e_close "$frame"
bash "$here/../package/install_test.sh" "$build" >"$E2E_TMP/install.log" 2>&1 ||
  e2e_fail "cmake --install after make run: $(cat "$E2E_TMP/install.log")"
echo "make run: ok"
