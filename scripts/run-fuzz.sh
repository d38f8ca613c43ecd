#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (AddressSanitizer and UBSan) in build-fuzz/ and runs each
# for SECONDS (default 60), four at a time, from its seed corpus in tests/fuzz/corpus/<target>/. New inputs
# go to build-fuzz/tests/fuzz/found/<target>/, crashing inputs to build-fuzz/tests/fuzz/artifacts/<target>/.
# Usage: scripts/run-fuzz.sh [SECONDS] [TARGET...]   (targets without the "fuzz_" prefix, default all)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-fuzz
seconds=${1:-60}
shift || true

command -v clang++ >/dev/null || { echo "run-fuzz: clang++ is needed (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DFISH_FUZZ=ON -DFISH_BUILD_BENCH=OFF "${launcher[@]}"
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(ls "$here/tests/fuzz/corpus")
fi
cmake --build "$build" -j 4 --target "${targets[@]/#/fuzz_}"

failed=()
run() {
  local t=$1 dir=$build/tests/fuzz
  mkdir -p "$dir/found/$t" "$dir/artifacts/$t"
  if "$dir/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
       -artifact_prefix="$dir/artifacts/$t/" "$dir/found/$t" "$here/tests/fuzz/corpus/$t" >"$dir/$t.log" 2>&1; then
    echo "run-fuzz: $t clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$dir/$t.log" | grep -o '[0-9]*$') runs)"
  else
    echo "run-fuzz: $t FAILED, see $dir/$t.log and $dir/artifacts/$t/" >&2
    return 1
  fi
}
pids=()
names=()
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= 4)); do sleep 1; done
  run "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done
if ((${#failed[@]})); then
  echo "run-fuzz: failures in ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzz: every target clean after ${seconds} s each"
