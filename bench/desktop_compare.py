#!/usr/bin/env python3
"""Measures the application's window against the bare SDL2 + Cairo program, both on one virtual display
with the software framebuffer, in the same run: start to first presented frame, peak memory (second
launch of the application, so no first-launch work), and input event to presented frame (a channel
lookup in the application, a redraw in the bare program). Prints medians and ratios, then runs the
Cairo repaint benchmark of the main form.

Usage: bench/desktop_compare.py [build directory] [runs]
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
app = os.path.join(build, "app", "bandora-free")
bare = os.path.join(build, "bench", "bare_window")
paint = os.path.join(build, "bench", "paint_form")
for path in (app, bare, paint):
    if not os.access(path, os.X_OK):
        sys.exit(f"missing {path}: build the targets bandora-free, bare_window and paint_form first")

# Where the shipped theme puts things in a 400 x 720 window at the medium density: the service picker
# and two rows of its open chooser.
TYPE_PICKER = (95, 70)
CHOOSER_ROWS = [(200, 461), (200, 359)]  # "PMR", "LPD"
BARE_CLICK = (200, 300)

work = tempfile.mkdtemp(prefix="bandora-bench-")
log = os.path.join(work, "frames.log")


def start_display():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["/usr/bin/Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x800x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 1)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


xvfb, display = start_display()
env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", BANDORA_FRAME_LOG=log, BANDORA_DENSITY="30",
           BANDORA_PREFS_DIR=os.path.join(work, "prefs"), BANDORA_ANALYTICS_URL="", BANDORA_REGISTRATION_URL="")
env.pop("WAYLAND_DISPLAY", None)
os.makedirs(env["BANDORA_PREFS_DIR"], exist_ok=True)


def events():
    with open(log) as f:
        return [(kind, int(ns)) for kind, ns in (line.split() for line in f if line.strip())]


def wait_frames(count, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        frames = [e for e in events() if e[0] == "frame"]
        if len(frames) >= count:
            return frames
        time.sleep(0.002)
    raise RuntimeError("no frame arrived")


def settle():
    last = -1
    while True:
        time.sleep(0.15)
        n = len(events())
        if n == last:
            return
        last = n


def window_id():
    for _ in range(500):
        out = subprocess.run(["/usr/bin/xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                             env=env, capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.01)
    raise RuntimeError("no window")


def click(window, x, y):
    subprocess.run(["/usr/bin/xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=env,
                   check=True)


def latency_after_click(window, x, y):
    """Time from the release of a click to the next presented frame, in milliseconds."""
    before = len(events())
    click(window, x, y)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        new = events()[before:]
        releases = [i for i, e in enumerate(new) if e[0] == "input"]
        if releases:
            release = new[releases[-1]]
            frames = [e for e in new[releases[-1]:] if e[0] == "frame"]
            if frames:
                return (frames[0][1] - release[1]) / 1e6
        time.sleep(0.002)
    raise RuntimeError("the click presented no frame")


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def launch(binary):
    global proc
    open(log, "w").close()
    started = time.monotonic_ns()
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = wait_frames(1)[0][1]
    return (first - started) / 1e6


def stop():
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


results = {name: {"start": [], "rss": [], "input": []} for name in ("app", "bare")}
try:
    # Warm-up: file caches, and the application's first launch (registration flag) out of the way.
    for binary in (app, bare):
        launch(binary)
        settle()
        stop()
    for run in range(runs):
        for name, binary in (("bare", bare), ("app", app)):
            results[name]["start"].append(launch(binary))
            settle()
            window = window_id()
            if name == "bare":
                for _ in range(4):
                    results[name]["input"].append(latency_after_click(window, *BARE_CLICK))
                    settle()
            else:
                for row in CHOOSER_ROWS * 2:
                    click(window, *TYPE_PICKER)
                    settle()
                    results[name]["input"].append(latency_after_click(window, *row))
                    settle()
            results[name]["rss"].append(peak_rss_kib(proc.pid))
            stop()
finally:
    xvfb.terminate()
    xvfb.wait()


def median(name, key):
    return statistics.median(results[name][key])


print(f"desktop window, {runs} launches each, medians (Xvfb, software framebuffer)")
rows = [("start to first frame (ms)", "start", 1.3), ("peak RSS (MiB)", "rss", 1.5),
        ("input to presented frame (ms)", "input", 1.5)]
print(f"{'':34}{'application':>12}{'bare':>10}{'ratio':>8}{'limit':>8}")
failed = False
for label, key, limit in rows:
    a = median("app", key)
    b = median("bare", key)
    if key == "rss":
        a, b = a / 1024, b / 1024
    ratio = a / b if b else float("inf")
    failed |= ratio > limit
    print(f"{label:34}{a:12.2f}{b:10.2f}{ratio:8.2f}{limit:8.2f}")

print("\nCairo repaint of the main form:")
sys.stdout.flush()
subprocess.run([paint, "--benchmark_filter=BM_PaintMainForm"], check=True)
sys.exit(1 if failed else 0)
