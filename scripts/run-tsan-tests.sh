#!/usr/bin/env bash
# Builds korac, the tools, the compile and command-line tests and the window's
# worker-thread part under ThreadSanitizer (out-tsan), then runs the tests
# that compile on several threads at once: compiles of one Compiler on two
# threads, korac build with several projects side by side, and the window's
# compile and check on their worker thread. Any data race fails the run.
#   KORA_JOBS  build jobs (default 2)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${KORA_JOBS:-2}"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$top/out-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORA_TSAN=ON \
  -DKORA_BUILD_UI=ON -DKORA_BUILD_BENCH=OFF -DKORA_BUILD_STORYMAP=OFF "${launcher[@]}" \
  > /dev/null
cmake --build "$top/out-tsan" -j"$jobs" --target korac pilrc build-prc compile_tests cli_tests \
  ui_worker_thread_test
(cd "$top/out-tsan" &&
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/scripts/tsan-qt.supp" \
  ctest --output-on-failure -j"$jobs" \
    -R 'TwoCompilesRunAtOnceOnTwoThreads|SeveralProjectsAreBuiltAtOnce|WorkerThreadTest')
