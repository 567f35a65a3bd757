#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR [SECONDS]: runs every fuzz target built in BUILD_DIR/fuzz for SECONDS each
# (default 180), seeded with the bitmap fixtures; stops at the first target that finds a fault.
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-180}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mapfile -t targets < <(find "$build/fuzz" -type f -executable -name '*_fuzz' | sort)
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz" >&2; exit 1; }

for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  cp -n tests/fixtures/bmp/*.bmp tests/fixtures/bmp/malformed/*.bmp "$corpus/" 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  # 1 GiB device bitmaps are allowed; nothing may grow past 2.5 GiB of resident memory or ask
  # malloc for more than 256 MiB at once.
  "$target" -max_total_time="$seconds" -rss_limit_mb=2560 -malloc_limit_mb=256 -max_len=262144 \
    -timeout=30 -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"
done
echo "fuzz: all targets clean"
