#!/usr/bin/env bash
# Builds and runs every test twice (a normal build and one under AddressSanitizer
# and UndefinedBehaviorSanitizer), then runs each fuzz target for a bounded time.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs=2
fuzz_seconds="${KORA_FUZZ_SECONDS:-60}"

echo "== format check"
if command -v clang-format > /dev/null; then
  (cd "$top" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror)
fi

echo "== normal build and tests"
cmake -S "$top" -B "$top/out" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$top/out" -j"$jobs"
(cd "$top/out" && ctest --output-on-failure -j"$jobs")

echo "== sanitizer build and tests"
cmake -S "$top" -B "$top/out-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKORA_SANITIZE=ON \
  -DKORA_BUILD_BENCH=OFF > /dev/null
cmake --build "$top/out-sanitize" -j"$jobs"
(cd "$top/out-sanitize" &&
  LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --output-on-failure -j"$jobs")

echo "== fuzz targets, ${fuzz_seconds}s each"
CC=clang CXX=clang++ cmake -S "$top" -B "$top/out-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORA_FUZZ=ON -DKORA_BUILD_UI=OFF -DKORA_BUILD_BENCH=OFF > /dev/null
cmake --build "$top/out-fuzz" -j"$jobs" --target kora_fuzz_targets
for target in "$top"/out-fuzz/fuzz/*_fuzzer "$top"/out-fuzz/fuzz/*/*_fuzzer; do
  [ -x "$target" ] || continue
  corpus="$top/out-fuzz/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  seeds="$top/fuzz/$(basename "$(dirname "$target")")/seeds"
  echo "-- $(basename "$target")"
  log="$top/out-fuzz/$(basename "$target").log"
  if ! "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $(basename "$target") failed"
    exit 1
  fi
  tail -n 2 "$log"
done
# The resource tools' readers run as bounded CTest runs with their own dictionaries.
(cd "$top/out-fuzz" && ctest --output-on-failure -R '^fuzz_')
echo "== all tests passed"
