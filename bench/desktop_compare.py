#!/usr/bin/env python3
"""Measures the application's window against the bare program (bench/bare_window: the same libraries
drawing the same kind of screen), all on one virtual display with the software framebuffer.

Four programs take part in every round: the bare program, the application on a first launch (a fresh
preferences folder, so its first-launch work runs), the application on a second launch (a folder that
has seen one launch), and that second launch again with the analytics and registration addresses set (to
a closed port on this machine, so nothing leaves it). Their order is rotated from round to round, so that neither gains from going first or
last, and the display is started with -noreset, so that no program waits for the server to reset after
the previous one left. Each round gives a ratio per figure (application over bare program, same round);
the script prints the median and the range of those ratios:
  - start to first presented frame (the run with addresses against the second launch without them),
  - peak resident memory once start-up has settled (VmHWM),
  - input event to presented frame (a channel lookup in the application, a redraw in the bare program;
    second launch only).
Then it runs the Cairo repaint benchmark of the main form. The exit status is 1 when a median ratio misses
its target.

Usage: bench/desktop_compare.py [build directory] [rounds]
"""
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

from desktop_bench import events, load_average, start_display, window_id

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 9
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
warm_prefs = os.path.join(work, "prefs-warm")
os.makedirs(warm_prefs)
fresh_count = 0


def fresh_prefs():
    global fresh_count
    fresh_count += 1
    path = os.path.join(work, f"prefs-fresh-{fresh_count}")
    os.makedirs(path)
    return path


load_before = load_average()
xvfb, display = start_display("1024x800x24")
env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", BANDORA_FRAME_LOG=log, BANDORA_DENSITY="30",
           BANDORA_ANALYTICS_URL="", BANDORA_REGISTRATION_URL="")
env.pop("WAYLAND_DISPLAY", None)
proc = None


def wait_frames(count, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        frames = [e for e in events(log) if e[0] == "frame"]
        if len(frames) >= count:
            return frames
        if proc.poll() is not None:
            raise RuntimeError(f"{proc.args[0]} ended with status {proc.returncode} before its first frame")
        time.sleep(0.002)
    raise RuntimeError("no frame arrived")


def settle():
    last = -1
    while True:
        time.sleep(0.15)
        n = len(events(log))
        if n == last:
            return
        last = n


def click(window, x, y):
    subprocess.run(["/usr/bin/xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=env,
                   check=True)


def latency_after_click(window, x, y):
    """Time from the release of a click to the next presented frame, in milliseconds."""
    before = len(events(log))
    click(window, x, y)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        new = events(log)[before:]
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


def closed_port():
    """A port on this machine that nothing listens on (bound for a moment, then let go)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


nowhere = f"http://127.0.0.1:{closed_port()}"
with_addresses = {"BANDORA_ANALYTICS_URL": nowhere + "/collect", "BANDORA_REGISTRATION_URL": nowhere}


def launch(binary, prefs, extra_env=None):
    """Starts the program and returns the time to its first presented frame, in milliseconds."""
    global proc
    open(log, "w").close()
    launch_env = dict(env, BANDORA_PREFS_DIR=prefs, **(extra_env or {}))
    started = time.monotonic_ns()
    proc = subprocess.Popen([binary], env=launch_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = wait_frames(1)[0][1]
    return (first - started) / 1e6


def stop():
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def measure(name):
    """One launch of one program: start-up time, peak memory once settled, and for the bare program and the
    application's second launch, the input latencies (median of four)."""
    if name == "bare":
        binary, prefs = bare, fresh_prefs()
    elif name == "first":
        binary, prefs = app, fresh_prefs()
    else:
        binary, prefs = app, warm_prefs
    result = {"start": launch(binary, prefs, with_addresses if name == "address" else None)}
    settle()
    result["rss"] = peak_rss_kib(proc.pid) / 1024
    if name in ("bare", "second"):
        window = window_id(proc.pid, env)
        latencies = []
        if name == "bare":
            for _ in range(4):
                latencies.append(latency_after_click(window, *BARE_CLICK))
                settle()
        else:
            for row in CHOOSER_ROWS * 2:
                click(window, *TYPE_PICKER)
                settle()
                latencies.append(latency_after_click(window, *row))
                settle()
        result["input"] = statistics.median(latencies)
    stop()
    return result


names = ["bare", "first", "second", "address"]
per_round = []
try:
    # Warm-up: file caches, and the folder of the second launches gets its first launch.
    for binary, prefs in ((bare, fresh_prefs()), (app, warm_prefs), (app, fresh_prefs())):
        launch(binary, prefs)
        settle()
        stop()
    for r in range(rounds):
        order = names[r % len(names):] + names[:r % len(names)]
        per_round.append({name: measure(name) for name in order})
finally:
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(work, ignore_errors=True)

print(f"desktop window, {rounds} rounds (order rotated), Xvfb -noreset, software framebuffer; "
      f"{os.cpu_count()} cores, load average {load_before} before, {load_average()} after")
print(f"{'':41}{'application':>12}{'bare':>9}{'ratio: median':>15}{'range':>14}{'target':>8}")
# (label, program, figure, target or None, compared with)
rows = [("start to first frame, first launch (ms)", "first", "start", 1.15, "bare"),
        ("start to first frame, second launch (ms)", "second", "start", 1.15, "bare"),
        ("peak RSS, first launch (MiB)", "first", "rss", 1.3, "bare"),
        ("peak RSS, second launch (MiB)", "second", "rss", None, "bare"),
        ("input to presented frame (ms)", "second", "input", 1.5, "bare"),
        ("first frame, addresses set, vs unset (ms)", "address", "start", 1.05, "second")]
failed = False
for label, name, key, target, other in rows:
    if other != "bare":
        print(f"{'':41}{'':12}{'unset':>9}")
    a = statistics.median(r[name][key] for r in per_round)
    b = statistics.median(r[other][key] for r in per_round)
    ratios = [r[name][key] / r[other][key] for r in per_round]
    ratio = statistics.median(ratios)
    missed = target is not None and ratio > target
    failed |= missed
    span = f"{min(ratios):.2f}-{max(ratios):.2f}"
    mark = f"{target:8.2f}" if target else f"{'':8}"
    print(f"{label:41}{a:12.2f}{b:9.2f}{ratio:15.2f}{span:>14}{mark}{'  missed' if missed else ''}")

print("\nCairo repaint of the main form:")
sys.stdout.flush()
subprocess.run([paint, "--benchmark_filter=BM_PaintMainForm"], check=True)
sys.exit(1 if failed else 0)
