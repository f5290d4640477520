#!/usr/bin/env bash
# Builds and runs every test twice (a normal build and one under AddressSanitizer
# and UndefinedBehaviorSanitizer), cross-builds for Windows and runs the tests
# that need no window under Wine, then runs each fuzz target for a bounded
# time. Prints each stage's time at the end.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs=2
fuzz_seconds="${KORA_FUZZ_SECONDS:-60}"

# Each stage's time, printed at the end.
stage_names=()
stage_seconds=()
stage_started=$SECONDS
stage() {
  if [ ${#stage_names[@]} -gt 0 ]; then stage_seconds+=($((SECONDS - stage_started))); fi
  stage_names+=("$1")
  stage_started=$SECONDS
  echo "== $1"
}
report_times() {
  stage_seconds+=($((SECONDS - stage_started)))
  echo "== time per stage"
  for i in "${!stage_names[@]}"; do
    printf '%6ds  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
  done
  printf '%6ds  total\n' "$SECONDS"
}
trap report_times EXIT

# The builds share compiled objects through ccache where it is installed.
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

stage "format check"
if command -v clang-format > /dev/null; then
  (cd "$top" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror)
fi

stage "normal build and tests"
cmake -S "$top" -B "$top/out" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > /dev/null
cmake --build "$top/out" -j"$jobs"
(cd "$top/out" && ctest --output-on-failure -j"$jobs")

stage "Windows build, its tests under Wine, the zip"
KORA_JOBS="$jobs" "$top/scripts/build-windows.sh"

stage "sanitizer build and tests"
cmake -S "$top" -B "$top/out-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKORA_SANITIZE=ON \
  -DKORA_BUILD_BENCH=OFF "${launcher[@]}" > /dev/null
cmake --build "$top/out-sanitize" -j"$jobs"
(cd "$top/out-sanitize" &&
  LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --output-on-failure -j"$jobs")

stage "fuzz targets, ${fuzz_seconds}s each"
CC=clang CXX=clang++ cmake -S "$top" -B "$top/out-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORA_FUZZ=ON -DKORA_BUILD_UI=OFF -DKORA_BUILD_BENCH=OFF "${launcher[@]}" > /dev/null
cmake --build "$top/out-fuzz" -j"$jobs" --target kora_fuzz_targets
for target in "$top"/out-fuzz/fuzz/*/*_fuzzer; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  folder="$top/fuzz/$(basename "$(dirname "$target")")"
  corpus="$top/out-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$folder/seeds/$name"
  [ -d "$seeds" ] || seeds="$folder/seeds"
  dict="$folder/$name.dict"
  echo "-- $name"
  log="$top/out-fuzz/$name.log"
  if ! "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      $( [ -f "$dict" ] && echo "-dict=$dict" ) \
      "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed"
    exit 1
  fi
  tail -n 2 "$log"
done
echo "== all tests passed"
