#!/usr/bin/env python3
"""Plays the game in its window with real mouse events (xdotool), as a person following a plan.

The plan is a recording of the autoplay at the window's size (`--record`, events by frame). The
game runs in the window at the fixed frame time (it records too, which keeps it to the clock), and
each planned event is sent as an X mouse event when the window reaches its frame. The moment the
Start button's press is logged ("GAMEMANAGER Start Play") sets the clock again each day, so a slow
load between days does not shift the gestures that follow.

Usage: window_play.py --plan PLAN --frames N -- GAME [GAME ARGS...]
The game's own log goes to standard output. Exits with the game's exit code, 3 when the window
never showed or did not quit.
"""
import argparse
import json
import queue
import subprocess
import sys
import threading
import time

START_PRESSED = "GAMEMANAGER Start Play"
FIRST_FRAME = "social: app activated"  # logged in the scene's first frame
QUIT_GRACE = 20  # seconds for the game to save and close after Escape


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def find_window(game, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if game.poll() is not None:
            return None
        found = subprocess.run(["xdotool", "search", "--pid", str(game.pid)], capture_output=True, text=True)
        for wid in found.stdout.split():
            geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True)
            values = dict(line.split("=", 1) for line in geometry.stdout.split() if "=" in line)
            if int(values.get("WIDTH", 0)) > 1:
                return wid, int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        time.sleep(0.05)
    return None


def read_lines(stream, lines):
    for line in iter(stream.readline, ""):
        lines.put((time.monotonic(), line))
    lines.put((time.monotonic(), None))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plan", required=True)
    parser.add_argument("--frames", type=int, required=True, help="frames the plan runs; the game quits after them")
    parser.add_argument("--dt", type=float, required=True, help="the fixed frame time of the plan and the game")
    parser.add_argument("game", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    DT = args.dt
    command = args.game[1:] if args.game[:1] == ["--"] else args.game
    with open(args.plan) as f:
        text = f.read()
    plan = json.loads(text) if text.strip() else []

    game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
    lines = queue.Queue()
    threading.Thread(target=read_lines, args=(game.stdout, lines), daemon=True).start()
    window = find_window(game)
    if not window:
        print("window-play: the window never showed", file=sys.stderr)
        game.kill()
        return 3
    wid, left, top, width, height = window
    # The first frame's log line starts the clock; each day's Start press (logged in the frame of
    # its release, the last release sent) then sets it right.
    clock = {"frame0": time.monotonic() + 30, "last_up": None}
    next_frame = 0

    def follow_log(until):
        while True:
            try:
                at, line = lines.get(timeout=max(0.0, until - time.monotonic()))
            except queue.Empty:
                return
            if line is None:
                time.sleep(max(0.0, until - time.monotonic()))
                return
            sys.stdout.write(line)
            if line.startswith(FIRST_FRAME) and clock["last_up"] is None:
                clock["frame0"] = at - 0.5 * DT
                until = min(until, clock["frame0"] + next_frame * DT)
            if line.startswith(START_PRESSED) and clock["last_up"] is not None:
                clock["frame0"] = at - (clock["last_up"] + 0.5) * DT

    down = False
    for event in plan:
        next_frame = event["frame"]
        # Half a frame early, so that the event waits for the frame's start rather than racing it.
        follow_log(clock["frame0"] + (event["frame"] - 0.5) * DT)
        if game.poll() is not None:
            break
        x = left + round(event["x"])
        y = top + height - round(event["y"])
        if event.get("down"):
            xdotool("mousemove", x, y, "mousedown", 1)
            down = True
        elif event.get("up"):
            xdotool("mousemove", x, y, "mouseup", 1)
            down = False
            clock["last_up"] = event["frame"]
        else:
            xdotool("mousemove", x, y)
    if down:
        xdotool("mouseup", 1)
    follow_log(clock["frame0"] + args.frames * DT + 0.5)
    # Escape quits, as a player would.
    if game.poll() is None:
        xdotool("windowfocus", "--sync", wid)
        xdotool("key", "Escape")
    end = time.monotonic() + QUIT_GRACE
    while game.poll() is None and time.monotonic() < end:
        follow_log(time.monotonic() + 0.1)
    if game.poll() is None:
        print("window-play: the game did not quit on Escape", file=sys.stderr)
        game.kill()
        return 3
    follow_log(time.monotonic() + 0.2)
    return game.returncode


if __name__ == "__main__":
    sys.exit(main())
