#!/usr/bin/env python3
"""Plays the game in its window with real mouse events (xdotool), as a person following a plan.

The plan is a recording of the autoplay at the window's size (`--record`, events by frame). The
game runs in the window with `--frame-gate`: before each frame it waits for a byte on a named pipe.
For each frame this sends the plan's events of that frame as X mouse events (xdotool waits until
the X server has them), then lets the game take them, so every press, move and release lands in
the frame it was planned for however slow the machine draws. After the plan's frames it presses
Escape, as a player quits.

Usage: window_play.py --plan PLAN --frames N -- GAME [GAME ARGS...]
(the game's arguments get --frame-gate added). The game's log goes to standard output. Exits with
the game's exit code; 3 when the window never showed or did not quit.
"""
import argparse
import collections
import fcntl
import json
import os
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIT_FRAMES = 600  # frames the game may take to close after Escape


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def find_window(game, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end and game.poll() is None:
        found = subprocess.run(["xdotool", "search", "--pid", str(game.pid)], capture_output=True, text=True)
        for wid in found.stdout.split():
            geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True)
            values = dict(line.split("=", 1) for line in geometry.stdout.split() if "=" in line)
            if int(values.get("WIDTH", 0)) > 1:
                return wid, int(values["X"]), int(values["Y"]), int(values["HEIGHT"])
        time.sleep(0.05)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plan", required=True)
    parser.add_argument("--frames", type=int, required=True, help="frames to play before pressing Escape")
    parser.add_argument("game", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.game[1:] if args.game[:1] == ["--"] else args.game
    with open(args.plan) as f:
        text = f.read()
    by_frame = collections.defaultdict(list)
    for event in json.loads(text) if text.strip() else []:
        by_frame[event["frame"]].append(event)

    folder = tempfile.mkdtemp(prefix="window-play-")
    pipe = os.path.join(folder, "gate")
    os.mkfifo(pipe)
    gate = os.open(pipe, os.O_RDWR)  # open both ways: neither side waits for the other to open
    game = subprocess.Popen(command + ["--frame-gate", pipe])
    try:
        window = find_window(game)
        if not window:
            print("window-play: the window never showed", file=sys.stderr)
            return 3
        wid, left, top, height = window

        def run_frame():
            # The game reads one byte before it takes the window's events and one after: once both
            # are gone, this frame's events are in and the next frame's may be sent.
            os.write(gate, b"..")
            while game.poll() is None:
                waiting = struct.unpack("i", fcntl.ioctl(gate, termios.FIONREAD, b"\0\0\0\0"))[0]
                if waiting == 0:
                    return
                time.sleep(0.0002)

        down = False
        presses = 0
        for frame in range(args.frames):
            if game.poll() is not None:
                break
            for event in by_frame.get(frame, []):
                # Pixels from the bottom-left of the drawable to the screen's, from the top-left.
                x, y = left + round(event["x"]), top + height - round(event["y"])
                if event.get("down"):
                    xdotool("mousemove", x, y, "mousedown", 1)
                    down, presses = True, presses + 1
                elif event.get("up"):
                    xdotool("mousemove", x, y, "mouseup", 1)
                    down = False
                else:
                    xdotool("mousemove", x, y)
            run_frame()
        if down:
            xdotool("mouseup", 1)
        print(f"window-play: {presses} presses in {args.frames} frames, then Escape", flush=True)
        if game.poll() is None:
            xdotool("windowfocus", "--sync", wid)
            xdotool("key", "Escape")
        for _ in range(QUIT_FRAMES):
            if game.poll() is not None:
                break
            run_frame()
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            print("window-play: the game did not quit on Escape", file=sys.stderr)
            return 3
        return game.returncode
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        os.close(gate)
        os.unlink(pipe)
        os.rmdir(folder)


if __name__ == "__main__":
    sys.exit(main())
