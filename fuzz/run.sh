#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR [SECONDS]: runs every fuzz target built in BUILD_DIR/fuzz/<folder>/ for
# SECONDS each (default 180), each with a corpus of its own that is kept between runs; stops at the
# first target that finds a fault. Bitmap targets are seeded with the bitmap fixtures, and a
# target whose folder has a seeds/ directory with that. SECONDS 0 runs each target once over its
# seeds (an empty input where there are none) and makes no new inputs: CI's check that every
# target still builds and takes what it was made for.
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-180}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mapfile -t targets < <(find "$build/fuzz" -mindepth 2 -maxdepth 2 -type f -executable | sort)
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz" >&2; exit 1; }

empty="$build/fuzz-empty-input"
: >"$empty"
for target in "${targets[@]}"; do
  name=$(basename "$target")
  folder=$(basename "$(dirname "$target")")
  seeds=()
  options=()
  case $folder in
    bitmap_image | loader)
      seeds+=(tests/fixtures/bmp/*.bmp tests/fixtures/bmp/malformed/*.bmp)
      # Room for images of a few hundred thousand pels, and files of several segments.
      options+=(-max_len=262144)
      ;;
    drives)
      # Each malformed entry is reported on standard error; the fuzzer keeps its own output.
      options+=(-close_fd_mask=2)
      ;;
  esac
  if [ -d "fuzz/$folder/seeds" ]; then seeds+=("fuzz/$folder/seeds/"*); fi
  # Device bitmaps of up to 1 GiB are allowed; nothing may grow past 2.5 GiB resident or ask
  # malloc for more than 256 MiB at once.
  options+=(-rss_limit_mb=2560 -malloc_limit_mb=256 -timeout=30)
  if [ "$seconds" -eq 0 ]; then
    [ ${#seeds[@]} -gt 0 ] || seeds=("$empty")
    echo "fuzz: $name over ${#seeds[@]} seeds"
    # Given files rather than a corpus directory, libFuzzer runs each once and ends.
    "$target" "${options[@]}" "${seeds[@]}" >"$build/fuzz-$name.log" 2>&1 ||
      { cat "$build/fuzz-$name.log"; echo "fuzz: $name failed on its seeds" >&2; exit 1; }
    continue
  fi
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  [ ${#seeds[@]} -eq 0 ] || cp -n "${seeds[@]}" "$corpus/" 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" "${options[@]}" -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"
done
echo "fuzz: all targets clean"
