#!/usr/bin/env bash
# Builds and runs every benchmark program in bench/. Extra arguments go to each benchmark.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
for b in "$here"/build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
