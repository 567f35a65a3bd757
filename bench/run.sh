#!/usr/bin/env bash
# bench/run.sh BUILD_DIR: runs every benchmark executable built under BUILD_DIR/bench, one after the
# other on an otherwise idle machine, and prints the summary lines of all of them at the end.
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mapfile -t benches < <(find "$build/bench" -mindepth 2 -maxdepth 2 -type f -executable | sort)
[ ${#benches[@]} -gt 0 ] || { echo "bench: no benchmarks in $build/bench" >&2; exit 1; }

log=$(mktemp)
summary=$(mktemp)
trap 'rm -f "$log" "$summary"' EXIT
status=0
for exe in "${benches[@]}"; do
  echo "== $(basename "$exe")"
  if ! "$exe" | tee "$log"; then
    echo "bench: $(basename "$exe") failed" >&2
    status=1
  fi
  # Summary lines (and the ratios and memory some print) may follow a colour escape of the console
  # reporter.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^(bench|ratio|memory) ' >>"$summary" || true
done
echo
echo "== summary"
cat "$summary"
exit $status
