#!/usr/bin/env python3
"""Measures the time from a key press to the presented frame that answers it, in the application's window and
in the bare program's (bench/bare_window, which draws its whole window again for every key), at the
default window size and at 3840 x 2160, on one virtual display with the software framebuffer.

Each round launches both programs at each size, in an order rotated from round to round; in each launch the
window is brought to the size, then Tab is pressed a number of times, each press once the window has
settled. A press counts from its key event ("input" in the frame log, as the program takes it from the
display) to the next presented frame ("frame"). The script prints the median and the largest of the
presses, and the ratio of the medians (application over bare program). The exit status is 1 when the
ratio at 3840 x 2160 misses its target.

Usage: bench/key_to_frame.py [build directory] [rounds] [--app PATH]
  --app PATH   the application to measure instead of the build's (an earlier build, say)
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from desktop_bench import events, load_average, start_display, window_id

args = sys.argv[1:]
app_override = None
if "--app" in args:
    at = args.index("--app")
    app_override = os.path.abspath(args[at + 1])
    del args[at:at + 2]
build = os.path.abspath(args[0] if len(args) > 0 else "build")
rounds = int(args[1]) if len(args) > 1 else 3
app = app_override or os.path.join(build, "app", "bandora-free")
bare = os.path.join(build, "bench", "bare_window")
for path in (app, bare):
    if not os.access(path, os.X_OK):
        sys.exit(f"missing {path}: build the targets bandora-free and bare_window first")

PRESSES = 8
# (label, window size or None for the size the program opens at, target ratio or None)
SIZES = [("default (400 x 720)", None, None), ("3840 x 2160", (3840, 2160), 0.5)]

work = tempfile.mkdtemp(prefix="bandora-keys-")
log = os.path.join(work, "frames.log")
prefs = os.path.join(work, "prefs")
os.makedirs(prefs)


load_before = load_average()
xvfb, display = start_display("3840x2160x24")
env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", BANDORA_FRAME_LOG=log, BANDORA_DENSITY="30",
           BANDORA_PREFS_DIR=prefs, BANDORA_ANALYTICS_URL="", BANDORA_REGISTRATION_URL="")
env.pop("WAYLAND_DISPLAY", None)
proc = None


def settle(limit=5.0):
    """Waits until the log has not grown for 150 ms (at most limit seconds)."""
    deadline = time.monotonic() + limit
    last = -1
    while time.monotonic() < deadline:
        time.sleep(0.15)
        n = len(events(log))
        if n == last:
            return
        last = n


def xdotool(*argv):
    subprocess.run(["/usr/bin/xdotool", *argv], env=env, check=True)


def launch(binary):
    global proc
    open(log, "w").close()
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while not any(kind == "frame" for kind, _ in events(log)):
        if proc.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError(f"{binary} showed no frame")
        time.sleep(0.005)


def stop():
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def press_latency(window):
    """Time from the key's event to the next presented frame, in milliseconds."""
    before = len(events(log))
    xdotool("key", "--window", window, "Tab")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        new = events(log)[before:]
        inputs = [i for i, e in enumerate(new) if e[0] == "input"]
        if inputs:
            frames = [e for e in new[inputs[0]:] if e[0] == "frame"]
            if frames:
                return (frames[0][1] - new[inputs[0]][1]) / 1e6
        time.sleep(0.001)
    raise RuntimeError("the key presented no frame")


def measure(binary, size):
    launch(binary)
    window = window_id(proc.pid, env)
    settle()
    if size:
        xdotool("windowsize", window, str(size[0]), str(size[1]))
        settle()
    latencies = []
    for _ in range(PRESSES):
        latencies.append(press_latency(window))
        settle()
    stop()
    return latencies


programs = [("application", app), ("bare", bare)]
results = {(label, name): [] for label, _, _ in SIZES for name, _ in programs}
try:
    # Warm-up: file caches.
    for _, binary in programs:
        launch(binary)
        settle()
        stop()
    for r in range(rounds):
        for label, size, _ in SIZES:
            order = programs if r % 2 == 0 else programs[::-1]
            for name, binary in order:
                results[(label, name)] += measure(binary, size)
finally:
    if proc is not None and proc.poll() is None:
        proc.kill()
        proc.wait()
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(work, ignore_errors=True)

print(f"key press to presented frame, {rounds} rounds of {PRESSES} presses (order rotated), Xvfb -noreset, "
      f"software framebuffer, density 30; {os.cpu_count()} cores, load average {load_before} before, "
      f"{load_average()} after")
print(f"application: {app}")
print(f"{'window':22}{'application: median':>21}{'max':>9}{'bare: median':>14}{'max':>9}{'ratio':>8}{'target':>8}")
failed = False
for label, _, target in SIZES:
    a = results[(label, "application")]
    b = results[(label, "bare")]
    ratio = statistics.median(a) / statistics.median(b)
    missed = target is not None and ratio > target
    failed |= missed
    mark = f"{target:8.2f}" if target else f"{'':8}"
    print(f"{label:22}{statistics.median(a):18.2f} ms{max(a):9.2f}{statistics.median(b):11.2f} ms{max(b):9.2f}"
          f"{ratio:8.2f}{mark}{'  missed' if missed else ''}")
sys.exit(1 if failed else 0)
