#!/usr/bin/env bash
# The budgets that take the whole program to measure (`make bench-budgets`):
#  - the frame work: in --stats of the whole progression on one core, every step's p99 at most 1 ms;
#  - the start in a window: `cobbler --frames 1` (first frame drawn, then quit) under Xvfb beside a
#    bare SDL2 + OpenGL window that swaps once (build/bare_window): at most twice its wall time and
#    at most 45 MiB more peak memory (medians of runs taken in turn; hyperfine's figures beside).
# Usage: scripts/bench-budgets.sh [BUILD_DIR]; RUNS (start-up runs, 30), DAYS (16, the whole
# progression), CORE (3), FRAME_RUNS (3).
# Exits 1 when a budget is exceeded.
set -euo pipefail
BUILD=${1:-build}
RUNS=${RUNS:-30}
DAYS=${DAYS:-16}
CORE=${CORE:-3}
FRAME_RUNS=${FRAME_RUNS:-3}
FRAME_P99_MS=1
START_RATIO=2
EXTRA_MIB=45

bash "$(dirname "$0")/install-deps.sh" bench
work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
over=0

echo "== frame work: taskset -c $CORE $BUILD/cobbler --headless --autoplay --days $DAYS --stats, best of $FRAME_RUNS"
# --stats counts processor time, but a shared machine still weighs on caches and page faults: each
# kind's p99 is the lowest of a few runs.
for run in $(seq "$FRAME_RUNS"); do
  rm -rf "$work/frames" && mkdir -p "$work/frames"
  taskset -c "$CORE" "$BUILD/cobbler" --headless --autoplay --days "$DAYS" --stats --data-dir "$work/frames" > "$work/frames$run.log"
  grep '^stats:' "$work/frames$run.log"
done
# Steps only: the pages hold the day's reload, which is no step's frame.
while read -r kind p99; do
  echo "best p99: $kind $p99 ms"
  if awk -v v="$p99" -v b="$FRAME_P99_MS" 'BEGIN { exit !(v > b) }'; then
    echo "over budget: $kind p99 $p99 ms > $FRAME_P99_MS ms"
    over=1
  fi
done < <(cat "$work"/frames*.log | sed -n 's/^stats: \([^ ]*Mechanics\) .* p99 *\([0-9.]*\) ms .*/\1 \2/p' |
         sort -k1,1 -k2,2g | awk '!seen[$1]++')

echo "== start in a window under Xvfb: $BUILD/cobbler --frames 1 beside $BUILD/bare_window"
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"
mkdir -p "$work/data"
game="$BUILD/cobbler --frames 1 --data-dir $work/data"
bare="$BUILD/bare_window"
hyperfine -N --warmup 3 --runs "$RUNS" "$bare" "$game"

# The budget is judged on runs taken in turn, one of each, so that a busy machine weighs on both
# alike; a run's peak memory is its maximum resident set (GNU time's %M).
python3 - "$RUNS" "$START_RATIO" "$EXTRA_MIB" "$bare" "$game" <<'PY' || over=1
import os, statistics, subprocess, sys, time
runs, ratio_budget, extra_budget = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
commands = [c.split() for c in sys.argv[4:6]]
wall, peak = [[], []], [[], []]
for run in range(runs + 3):  # three rounds to warm the caches first
    for i, command in enumerate(commands):
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        if status != 0:
            sys.exit(f"{' '.join(command)} failed")
        if run >= 3:
            wall[i].append(time.perf_counter() - start)
            peak[i].append(usage.ru_maxrss / 1024)
bare, game = (statistics.median(w) for w in wall)
bare_mib, game_mib = (statistics.median(p) for p in peak)
ratio, extra = game / bare, game_mib - bare_mib
print(f"start, {runs} runs in turn: cobbler {game * 1000:.0f} ms, bare window {bare * 1000:.0f} ms (medians): "
      f"{ratio:.2f} times (budget {ratio_budget:g})")
print(f"peak memory: cobbler {game_mib:.1f} MiB, bare window {bare_mib:.1f} MiB: {extra:.1f} MiB more "
      f"(budget {extra_budget:g})")
ok = ratio <= ratio_budget and extra <= extra_budget
print("within budget" if ok else "over budget")
sys.exit(0 if ok else 1)
PY
exit "$over"
