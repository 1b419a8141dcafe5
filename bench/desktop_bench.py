"""What the desktop measurements share: a virtual display of their own, the program's frame log, its
window, and the machine's load, read the same way by every script that times the built program."""
import os
import subprocess
import sys
import time


def start_display(screen):
    """Starts Xvfb with one screen of the given geometry ("WxHxD") on a free display, kept across
    clients (-noreset) so that no program waits for the server to reset after the previous one left;
    answers the process and the display's name."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["/usr/bin/Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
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


def load_average():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "unknown"


def events(log):
    """The frame log's lines as (kind, monotonic nanoseconds)."""
    with open(log) as f:
        return [(kind, int(ns)) for kind, ns in (line.split() for line in f if line.strip())]


def window_id(pid, env):
    """The visible window of process pid, waited for up to about five seconds."""
    for _ in range(500):
        out = subprocess.run(["/usr/bin/xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                             env=env, capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.01)
    raise RuntimeError("no window")
