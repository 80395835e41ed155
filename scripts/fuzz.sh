#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS each (or FUZZ_RUNS inputs each, when set), from the
# seeds made of the shipped files plus what earlier runs found (kept under the build folder).
# Prints one line per target and exits 1 when any target crashed; crashing inputs are kept in
# <build>/fuzz-crashes/.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
RUNS=${FUZZ_RUNS:-}
TARGETS=${FUZZ_TARGETS:-save script json_asset mesh png}

mkdir -p "$BUILD/fuzz-crashes" "$BUILD/fuzz-logs"
failed=0
for target in $TARGETS; do
  bin="$BUILD/fuzz/fuzz_$target"
  seeds="$BUILD/fuzz-seeds/$target"
  corpus="$BUILD/fuzz-corpus/$target"
  rm -rf "$seeds"
  COBBLER_FUZZ_SEEDS="$seeds" "$bin" >/dev/null 2>&1 || { echo "fuzz_$target: cannot make its seeds"; failed=1; continue; }
  mkdir -p "$corpus"
  limit=(-max_total_time="$SECONDS_EACH")
  if [ -n "$RUNS" ]; then limit=(-runs="$RUNS"); fi
  log="$BUILD/fuzz-logs/$target.log"
  # Caches (assets, the object registry) outlive an input by design: no leak checks.
  # Inputs that once crashed a target are replayed first (fuzz/regressions/<target>/).
  regressions=()
  if [ -d "fuzz/regressions/$target" ]; then regressions=("fuzz/regressions/$target"); fi
  "$bin" "${limit[@]}" -timeout=25 -rss_limit_mb=2048 -detect_leaks=0 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz-crashes/$target-" "$corpus" "$seeds" "${regressions[@]}" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  seconds=$(sed -n 's/^stat::\(total_\)\?time_in_seconds\?: *//p' "$log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} runs, no crash"
  else
    echo "fuzz_$target: CRASHED after ${runs:-?} runs; see $log and $BUILD/fuzz-crashes/"
    grep -m3 -E "ERROR|runtime error|Assertion|terminate" "$log" || true
    failed=1
  fi
done
exit $failed
