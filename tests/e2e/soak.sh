#!/usr/bin/env bash
# The random-input soak: the program on a tree of hostile names, directories deeper than the
# directory query holds, a directory of many names and malformed files, started in a directory too
# deep for it, then a few thousand random keys, typed names, clicks, double clicks, drags, wheel
# turns and resizes over its windows. Fails on a crash, a sanitizer report, a window that stops
# answering, or an exit status other than 0.
#   soak.sh PROGRAM DRIVER PICTURE_TOOL
# LX_SOAK_SEED replays a seed (it is printed); LX_SOAK_ACTIONS and LX_SOAK_SECONDS bound the run
# (3000 actions, 45 s).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_require_display
program=$(realpath "${1:?usage: soak.sh PROGRAM DRIVER PICTURE_TOOL}")
driver=$(realpath "${2:?usage: soak.sh PROGRAM DRIVER PICTURE_TOOL}")
tool=$(realpath "${3:?usage: soak.sh PROGRAM DRIVER PICTURE_TOOL}")
fixtures=$here/../fixtures/bmp
seed=${LX_SOAK_SEED:-$(((RANDOM << 15 | RANDOM) % 1000000))}
echo "soak: seed $seed (LX_SOAK_SEED=$seed replays it)"

# Drive C: good and malformed bitmaps, hostile names, deep directories, many names, a scratch
# directory that the driver changes while the program runs. Drive D: a little more.
t=$E2E_TMP/tree
c=$t/c
mkdir -p "$c/good" "$c/malformed" "$c/many" "$c/scratch" "$c/dir.bmp" "$t/d/art"
cp "$here"/../../samples/*.bmp "$fixtures"/*.bmp "$c/good/"
cp "$fixtures"/malformed/*.bmp "$c/malformed/"
"$tool" write "$c/good/big.bmp" 5 1400 900
"$tool" write "$t/d/art/x.bmp" 2 40 30
for name in "My Holiday Picture.bmp" case.bmp CASE.BMP Case.Bmp $'caf\xc3\xa9.bmp' 'a\b.bmp' \
  $'new\nline.bmp' .hidden.bmp "  spaces  .bmp" 'x*?.bmp' $'\xe6\x97\xa5\xe6\x9c\xac.bmp' $'\xff\xfe.bmp' \
  "$(printf 'L%.0s' {1..200}).bmp" x.bmp; do
  cp "$fixtures/pal4-magick.bmp" "$c/$name"
done
: >"$c/zero.bmp"
head -c 200000 /dev/urandom >"$c/noise.bmp"
mkfifo "$c/fifo.bmp"
ln -s loop "$c/loop"
ln -s nowhere "$c/dangling.bmp"
four=$c/dddddddd.dd1/dddddddd.dd2/dddddddd.dd3/dddddddd.dd4
mkdir -p "$four/eeeeee.e62" "$four/eeeeeee.e63" "$four/eeeeeeee.e64/ffffffff.fff/gggggggg.ggg"
for dir in "$four" "$four/eeeeeee.e63" "$four/eeeeeeee.e64" "$four/eeeeeeee.e64/ffffffff.fff"; do
  cp "$fixtures/bw1-magick.bmp" "$dir/x.bmp"
  cp "$fixtures/rgb24-magick.bmp" "$dir/only.bmp"
done
ln -s dddddddd.dd1 "$c/deep"
(cd "$c/many" && for i in $(seq -w 0 1999); do : >"F$i.BMP"; done)

export LANTORIX_DRIVES="C=$c;D=$t/d;E=$four;Q=$t/none"
# Started below a directory too deep for the query; every third seed with an argument as well.
cd "$four/eeeeeeee.e64/ffffffff.fff/gggggggg.ggg"
case $((seed % 3)) in
  0) e2e_start "$program" ;;
  1) e2e_start "$program" "$c/good/" ;;
  2) e2e_start "$program" "$four/eeeeeeee.e64/x.bmp" ;;
esac
e2e_wait_window "" 30 >/dev/null || e2e_fail "the frame did not appear"

"$driver" "$E2E_PID" "$seed" "${LX_SOAK_ACTIONS:-3000}" "${LX_SOAK_SECONDS:-45}" "$c/scratch" ||
  e2e_fail "seed $seed: the program stopped answering or did not end (LX_SOAK_SEED=$seed replays it)"
e2e_stop 0 60
if grep -E -q "ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: " "$E2E_TMP/stderr"; then
  cat "$E2E_TMP/stderr" >&2
  e2e_fail "seed $seed: a sanitizer report (LX_SOAK_SEED=$seed replays it)"
fi
echo "soak: seed $seed passed"
