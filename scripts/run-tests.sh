#!/usr/bin/env bash
# Builds and runs every test: a normal build with its tests; then, side by
# side, the Windows cross build with its tests under Wine (which mostly wait)
# and one clang build under AddressSanitizer and UndefinedBehaviorSanitizer
# that runs the tests again and the fuzz targets for a bounded time, then a
# ThreadSanitizer build for the tests that compile on several threads; then the
# stages that need the normal build (each listed below). Prints each stage's
# time at the end; a failed stage prints its log and fails the run.
#   KORA_FUZZ_SECONDS  how long each fuzz target runs (default 30)
#   KORA_JOBS          build jobs per build (default 2)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${KORA_JOBS:-2}"
export KORA_FUZZ_SECONDS="${KORA_FUZZ_SECONDS:-30}"
logs="$top/out-logs"
rm -rf "$logs"
mkdir -p "$logs"

# The builds share compiled objects through ccache where it is installed.
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
export KORA_JOBS="$jobs"

# Each stage's time, printed at the end, in the order the stages ended.
times="$logs/times"
: > "$times"
report_times() {
  echo "== time per stage (stages side by side overlap)"
  cat "$times"
  printf '%6ds  total\n' "$SECONDS"
}
trap report_times EXIT

# stage NAME COMMAND...: runs a stage in the foreground, its output shown.
stage() {
  local name="$1" started=$SECONDS
  shift
  echo "== $name"
  "$@"
  printf '%6ds  %s\n' $((SECONDS - started)) "$name" >> "$times"
}

# stage_beside NAME COMMAND...: starts a stage in the background, its output
# kept in a log; finish_beside waits for every such stage.
beside_pids=()
beside_names=()
stage_beside() {
  local name="$1" log="$logs/$(echo "$1" | tr -c 'A-Za-z0-9\n' '-').log"
  shift
  echo "== $name (beside, log in ${log#$top/})"
  (
    started=$SECONDS
    "$@" > "$log" 2>&1
    printf '%6ds  %s\n' $((SECONDS - started)) "$name" >> "$times"
  ) &
  beside_pids+=($!)
  beside_names+=("$name|$log")
}
finish_beside() {
  local failed=0 i name log
  for i in "${!beside_pids[@]}"; do
    name="${beside_names[$i]%%|*}"
    log="${beside_names[$i]#*|}"
    if wait "${beside_pids[$i]}"; then
      echo "== $name: passed"
      tail -n 3 "$log"
    else
      echo "== $name: FAILED; the end of its log:"
      tail -n 80 "$log"
      failed=1
    fi
  done
  beside_pids=()
  beside_names=()
  return $failed
}

format_check() {
  if command -v clang-format > /dev/null; then
    (cd "$top" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror)
  fi
  "$top/scripts/ci/check-layers.sh"
}

normal_build_and_tests() {
  cmake -S "$top" -B "$top/out" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    > /dev/null
  cmake --build "$top/out" -j"$jobs"
  (cd "$top/out" && ctest --output-on-failure -j"$jobs")
}

# One clang build serves both the sanitizers and the fuzz targets: every
# library is instrumented for both. The fault trials run in the normal build
# only.
sanitizer_build_tests_and_fuzz() {
  CC=clang CXX=clang++ cmake -S "$top" -B "$top/out-check" \
    -DCMAKE_BUILD_TYPE=Debug -DKORA_SANITIZE=ON -DKORA_FUZZ=ON -DKORA_BUILD_BENCH=OFF \
    "${launcher[@]}" > /dev/null
  cmake --build "$top/out-check" -j"$jobs" --target all kora_fuzz_targets
  (cd "$top/out-check" &&
    LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --output-on-failure -j"$jobs" -E '^no_loss_fault_trials$')
  "$top/scripts/run-fuzz-targets.sh" "$top/out-check"
}

stage "format check and layers" format_check
# The packages take the VS Code extension, which needs npm but no build.
stage_beside "the VS Code extension: its grammar test, the .vsix" "$top/scripts/ci/editors.sh"
stage "normal build and tests" normal_build_and_tests
finish_beside
stage "translation benchmark (figures only)" "$top/out/bench/translator/translate_bench"
stage "Debian package: lintian, install, the example, removal" "$top/scripts/ci/package.sh"
stage_beside "Windows build, its tests under Wine, the zip" "$top/scripts/build-windows.sh"
stage "sanitizer build, its tests, fuzz targets ${KORA_FUZZ_SECONDS}s each" \
  sanitizer_build_tests_and_fuzz
stage "ThreadSanitizer build, the tests that compile on several threads" \
  "$top/scripts/run-tsan-tests.sh"
finish_beside
echo "== all tests passed"
