#!/usr/bin/env python3
"""Start-up, memory and idle CPU of the running program (run on the release build).

usage: spine-bench.py <vesk binary> [--seconds N]

Runs the program in a private X server (Xvfb) and session bus with a temporary home,
by hand and with setup done, so that nothing but the status item is shown:
- start-up: from starting the process until its launch line is in debug.log (the
  line is written at the end of start-up, after the first observation tick ran);
  the best and the median of five starts;
- resident memory with no window open, a few seconds after start;
- CPU over N seconds (default 60) with one unchanged window in front (openbox and an
  xmessage window).
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

binary = os.path.abspath(sys.argv[1])
seconds = 60
if "--seconds" in sys.argv:
    seconds = int(sys.argv[sys.argv.index("--seconds") + 1])

work = tempfile.mkdtemp(prefix="vesk-bench-")
helpers = []


def cleanup():
    for p in helpers:
        p.terminate()
    for p in helpers:
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
    shutil.rmtree(work, ignore_errors=True)


def start_display():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-noreset", "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    helpers.append(xvfb)
    os.close(w)
    number = os.read(r, 16).decode().strip()
    os.close(r)
    os.environ["DISPLAY"] = ":" + number
    bus = subprocess.run(["dbus-launch", "--sh-syntax"], capture_output=True, text=True).stdout
    for line in bus.splitlines():
        if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = line.split("=", 1)[1].strip("';")
        if line.startswith("DBUS_SESSION_BUS_PID="):
            pid = int(line.split("=", 1)[1].strip(";"))
            helpers.append(type("P", (), {"terminate": lambda s, p=pid: os.kill(p, signal.SIGTERM),
                                          "wait": lambda s, t=None: None, "kill": lambda s: None})())
    for tool in (["openbox"], ["trayer"], ["xmessage", "-title", "Quarterly plan draft", "An unchanged window"]):
        helpers.append(subprocess.Popen(tool, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)


def home(name):
    h = os.path.join(work, name)
    data = os.path.join(h, ".local/share/Halvorn")
    os.makedirs(data)
    os.makedirs(os.path.join(h, "run"), mode=0o700)
    # Setup done, so a launch by hand shows no setup window; every hour a work hour, so
    # the front window is read whenever the figures are taken.
    with open(os.path.join(data, "state.json"), "w") as f:
        json.dump({"prefs": {"setupDone": True, "openAtLogin": False, "workdays": [1, 2, 3, 4, 5, 6, 7],
                             "startTime": "00:00", "stopTime": "23:59"}}, f)
    env = dict(os.environ, HOME=h, XDG_CONFIG_HOME=os.path.join(h, ".config"),
               XDG_DATA_HOME=os.path.join(h, ".local/share"), XDG_RUNTIME_DIR=os.path.join(h, "run"),
               QT_QPA_PLATFORM="xcb")
    env.pop("TOLM_DATA_DIR", None)
    return h, os.path.join(data, "debug.log"), env


def launch(name):
    h, log, env = home(name)
    t0 = time.perf_counter()
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        try:
            with open(log) as f:
                if "launched by hand" in f.read():
                    break
        except FileNotFoundError:
            pass
        if proc.poll() is not None:
            raise SystemExit("the program ended during start-up")
        time.sleep(0.001)
    return proc, (time.perf_counter() - t0) * 1000


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    proc.wait(10)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


try:
    start_display()
    times = []
    for i in range(5):
        proc, ms = launch(f"start{i}")
        times.append(ms)
        stop(proc)
    print(f"start-up to a running tick: best {min(times):.0f} ms, median {statistics.median(times):.0f} ms")

    proc, _ = launch("idle")
    time.sleep(3)
    print(f"resident memory, no window open: {rss_kb(proc.pid) / 1024:.1f} MB")
    with open(os.path.join(work, "idle", ".local/share/Halvorn/debug.log")) as f:
        if "launched by hand" not in f.read():
            print("warning: no launch line")
    hz = os.sysconf("SC_CLK_TCK")
    before = cpu_ticks(proc.pid)
    t0 = time.perf_counter()
    time.sleep(seconds)
    used = (cpu_ticks(proc.pid) - before) / hz
    elapsed = time.perf_counter() - t0
    if used == 0:
        # Less than one clock tick of the kernel's accounting in the whole span.
        print(f"CPU over {elapsed:.0f} s, nothing changing: below {100 / hz / elapsed:.3f}% of one core")
    else:
        print(f"CPU over {elapsed:.0f} s, nothing changing: {100 * used / elapsed:.3f}% of one core")
    print(f"resident memory after that: {rss_kb(proc.pid) / 1024:.1f} MB")
    stop(proc)
finally:
    cleanup()
