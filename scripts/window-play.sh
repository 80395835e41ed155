#!/usr/bin/env bash
# Plays the game in its window under Xvfb with real mouse events (xdotool), then checks what the
# player would see:
#  - the first five days from a fresh save, quit with Escape, started again: back on day six;
#  - every step level (SO/Levels/Steps/*) once, each won;
#  - each window session's recording (--record) replayed headless: the same save and analytics.
# The gestures are the autoplay's, recorded headless at the window's size; scripts/window_play.py
# sends each as X mouse events in its frame (the window runs frame by frame at its word).
# Usage: scripts/window-play.sh [BUILD_DIR]; OUT (kept results, default a temporary folder),
# STEPS (level names, default every step level; " " for none), DAYS (5; 0 for none), SEED (3), DT (the frame time).
# Exits 1 when a check fails.
set -euo pipefail
BUILD=${1:-build}
DAYS=${DAYS:-5}
SEED=${SEED:-3}
SIZE=540x960
# The frame time of the plan and of the window (by default the game's own, 1/60 s).
dt=()
if [ -n "${DT:-}" ]; then dt=(--dt "$DT"); fi
here=$(cd "$(dirname "$0")" && pwd)
steps_dir="$here/../assets/Resources/SO/Levels/Steps"
STEPS=${STEPS:-$(cd "$steps_dir" && ls *.json | sed 's/\.json$//')}

for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "window-play: $tool is missing (apt-get install xvfb xdotool)"; exit 1; }
done
work=${OUT:-$(mktemp -d)}
mkdir -p "$work"
xvfb=""
cleanup() { if [ -n "$xvfb" ]; then kill "$xvfb" 2> /dev/null || true; fi; }
trap cleanup EXIT
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
frames_of() { sed -n 's/^record: [0-9]* pointer events in \([0-9]*\) frames.*/\1/p' "$1"; }

# play NAME DAYS [GAME ARGS]: the autoplay's plan headless, the same in the window by mouse
# (recorded), and the window's recording replayed headless. Leaves $work/NAME/.
play() {
  local name=$1 days=$2
  shift 2
  local dir="$work/$name"
  rm -rf "$dir" && mkdir -p "$dir/plan" "$dir/window" "$dir/replay"
  "$BUILD/cobbler" --headless --size $SIZE --seed "$SEED" "${dt[@]}" --data-dir "$dir/plan" --autoplay --days "$days" \
    --record "$dir/plan.json" "$@" > "$dir/plan.log" 2>&1 || { fail "$name: the autoplay's plan did not win"; return 1; }
  python3 "$here/window_play.py" --plan "$dir/plan.json" --frames "$(frames_of "$dir/plan.log")" -- \
    "$BUILD/cobbler" --size $SIZE --msaa 0 --seed "$SEED" "${dt[@]}" --data-dir "$dir/window" --record "$dir/window.json" "$@" \
    > "$dir/window.log" 2>&1 || { fail "$name: the window exited with $? (see $dir/window.log)"; return 1; }
  local won
  won=$(grep -c '"win":true' "$dir/window/events.jsonl" 2> /dev/null || true)
  [ "$won" = "$days" ] || fail "$name: $won of $days days won in the window (see $dir/window.log)"
  cmp -s "$dir/plan/myData.json" "$dir/window/myData.json" ||
    fail "$name: the window's save $(cat "$dir/window/myData.json") differs from the autoplay's $(cat "$dir/plan/myData.json")"
  "$BUILD/cobbler" --headless --size $SIZE --seed "$SEED" "${dt[@]}" --data-dir "$dir/replay" --script "$dir/window.json" \
    --frames "$(frames_of "$dir/window.log")" "$@" > "$dir/replay.log" 2>&1 || fail "$name: the replay exited with $?"
  for file in myData.json events.jsonl; do
    cmp -s "$dir/window/$file" "$dir/replay/$file" || fail "$name: the headless replay's $file differs from the window's"
  done
  echo "$name: $won of $days won by mouse in the window ($(sed -n 's/^window-play: \([0-9]* presses\).*/\1/p' "$dir/window.log")," \
    "$(frames_of "$dir/window.log") frames), save $(cat "$dir/window/myData.json"); replayed headless to the same save and analytics"
}

if [ "$DAYS" -gt 0 ]; then play days "$DAYS" || true; fi
# Started again on the same save, the game stands on the next day's start page; Escape again.
if [ "$DAYS" -gt 0 ] && [ -f "$work/days/window/myData.json" ]; then
  python3 "$here/window_play.py" --plan /dev/null --frames 60 -- "$BUILD/cobbler" --size $SIZE --msaa 0 "${dt[@]}" \
    --data-dir "$work/days/window" --dump-state "$work/days/again.json" --screenshot-at "0.9:$work/days/again.png" > "$work/days/again.log" 2>&1 ||
    fail "days: the second start exited with $?"
  python3 - "$work/days/again.json" "$((DAYS + 1))" <<'PY' || fail "days: not back on day $((DAYS + 1)) after the restart"
import json, sys
state = json.load(open(sys.argv[1]))
def find(objects):
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "playerManager":
                return c
        if (found := find(o.get("children", []))):
            return found
player = find(state["objects"])
day = player["mainLevel"] + 1
print(f"days: started again on day {day}")
sys.exit(0 if day == int(sys.argv[2]) else 1)
PY
fi
for step in $STEPS; do
  play "step-$step" 1 --level "SO/Levels/Steps/$step" || true
done
[ "$failed" = 0 ] && echo "window-play: every check passed (results in $work)"
exit "$failed"
