#!/usr/bin/env bash
# The budgets that take the whole program to measure (`make bench-budgets`):
#  - the frame work: in --stats of the whole progression on one core, every step's p99 at most 1 ms;
#  - the start in a window: `cobbler --frames 1` (first frame drawn, then quit) under Xvfb beside a
#    bare SDL2 + OpenGL window that swaps once (build/bare_window): at most twice its wall time
#    (hyperfine, medians) and at most 45 MiB more peak memory (GNU time's maximum resident set).
# Usage: scripts/bench-budgets.sh [BUILD_DIR]; RUNS (start-up runs, 30), DAYS (8), CORE (3).
# Exits 1 when a budget is exceeded.
set -euo pipefail
BUILD=${1:-build}
RUNS=${RUNS:-30}
DAYS=${DAYS:-8}
CORE=${CORE:-3}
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

echo "== frame work: taskset -c $CORE $BUILD/cobbler --headless --autoplay --days $DAYS --stats"
mkdir -p "$work/frames"
taskset -c "$CORE" "$BUILD/cobbler" --headless --autoplay --days "$DAYS" --stats --data-dir "$work/frames" > "$work/frames.log"
grep '^stats:' "$work/frames.log"
# Steps only: the pages hold the day's reload, which is no step's frame.
while read -r kind p99; do
  if awk -v v="$p99" -v b="$FRAME_P99_MS" 'BEGIN { exit !(v > b) }'; then
    echo "over budget: $kind p99 $p99 ms > $FRAME_P99_MS ms"
    over=1
  fi
done < <(sed -n 's/^stats: \([^ ]*Mechanics\) .* p99 *\([0-9.]*\) ms .*/\1 \2/p' "$work/frames.log")

echo "== start in a window under Xvfb: $BUILD/cobbler --frames 1 beside $BUILD/bare_window"
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
mkdir -p "$work/data"
game="$BUILD/cobbler --frames 1 --data-dir $work/data"
bare="$BUILD/bare_window"
hyperfine -N --warmup 3 --runs "$RUNS" --export-json "$work/start.json" "$bare" "$game"

peak_kib() {  # the median of the maximum resident set over a few runs
  for _ in $(seq 9); do /usr/bin/time -f '%M' $1 2>&1 >/dev/null | tail -1; done | sort -n | sed -n 5p
}
bare_kib=$(peak_kib "$bare")
game_kib=$(peak_kib "$game")

python3 - "$work/start.json" "$bare_kib" "$game_kib" "$START_RATIO" "$EXTRA_MIB" <<'EOF' || over=1
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
bare, game = (r["median"] for r in runs)
bare_mib, game_mib = int(sys.argv[2]) / 1024, int(sys.argv[3]) / 1024
ratio, extra = game / bare, game_mib - bare_mib
print(f"start: cobbler {game * 1000:.0f} ms, bare window {bare * 1000:.0f} ms (medians): "
      f"{ratio:.2f} times (budget {sys.argv[4]})")
print(f"peak memory: cobbler {game_mib:.1f} MiB, bare window {bare_mib:.1f} MiB: "
      f"{extra:.1f} MiB more (budget {sys.argv[5]})")
ok = ratio <= float(sys.argv[4]) and extra <= float(sys.argv[5])
print("within budget" if ok else "over budget")
sys.exit(0 if ok else 1)
EOF
exit "$over"
