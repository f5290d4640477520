#!/usr/bin/env bash
# Runs every fuzz target of a build (BUILD/fuzz/SUBSYSTEM/*_fuzzer) for
# KORA_FUZZ_SECONDS each (default 45), two at a time, from its seeds
# (fuzz/SUBSYSTEM/seeds/TARGET, or fuzz/SUBSYSTEM/seeds shared by the folder)
# with its dictionary when fuzz/SUBSYSTEM/TARGET.dict exists. A target that
# finds a crash, a leak or a hang prints the end of its log and fails the run.
#   run-fuzz-targets.sh BUILD
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: run-fuzz-targets.sh BUILD}"
seconds="${KORA_FUZZ_SECONDS:-45}"
at_once=2

run_one() {
  local target="$1" name folder corpus seeds dict log
  name="$(basename "$target")"
  folder="$top/fuzz/$(basename "$(dirname "$target")")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="$folder/seeds/$name"
  [ -d "$seeds" ] || seeds="$folder/seeds"
  dict="$folder/$name.dict"
  log="$build/$name.log"
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048)
  [ -f "$dict" ] && args+=(-dict="$dict")
  args+=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$target" "${args[@]}" > "$log" 2>&1; then
    echo "-- $name: $(tail -n 1 "$log")"
  else
    tail -n 60 "$log"
    echo "fuzz target $name failed"
    return 1
  fi
}

targets=()
for target in "$build"/fuzz/*/*_fuzzer; do
  [ -x "$target" ] && targets+=("$target")
done
failed=0
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge $at_once ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
