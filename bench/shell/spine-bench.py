#!/usr/bin/python3
"""Start-up, memory and CPU of the running program (run on the release build).

usage: spine-bench.py <vesk binary> [--seconds N] [--only start,rest,switching,views,cards]

Runs the program in a private X server (Xvfb) with a window manager (openbox), a tray
host and a session bus, with a temporary home, by hand and with setup done:
- start-up: from starting the process until its launch line is in debug.log (the
  line is written at the end of start-up, after the first observation tick ran);
  the best and the median of five starts;
- resident memory with the Home window a launch by hand shows, and at rest, a few seconds
  after that window was closed (as its close button does), with no window of its own open;
- CPU over N seconds (default 60) in two cases, each measured next to a bare poller
  (python-xlib, reading the front window's class and name once a second) over the
  same span: "at rest", one unchanged window in front; "switching", two windows of two
  applications, each with a rule to its own thread, taking turns in front every 2 s
  as a user switching through the task bar makes them (a pointer move, then the
  request to activate);
  CPU is taken as CPU time (all threads), not as a share of wall time, so a busy
  machine inflates it little; the ratio program / poller is the figure to watch, and
  beside it each one's CPU per idle tick (at rest, a tick a second) and per visit
  (while switching, the span's CPU over the switches made, its ticks included);
  the Home window a launch by hand opens is waited for and closed first, as left open
  it would refresh at every visit;
- resident memory of a test copy at rest and after each view in VIEWS was opened and
  closed through its test-copy command; a command the build does not know yet (its
  run logs "not in this build yet", or nothing shows) is reported as skipped. The
  scene graph is the one QT_QUICK_BACKEND names (the program's raster one when unset).
- card keys: from the card key (Control-Alt-Return, the resume card) and the note key
  (Control-Alt-Space, the quick note), pressed through XTEST, to the card's window
  mapped (a new viewable window of the card's width) and to its first frame drawn (the
  window's pixels no longer all one colour), read from outside with python-xlib; the
  first press (the view compiled and made for the first time) and the median of the
  following ones, each closed again with Escape.
"""
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import textwrap
import threading
import time

try:
    from Xlib import X, XK, display as xdisplay, protocol
    from Xlib.ext import xtest
except ImportError:
    raise SystemExit("spine-bench: python3-xlib is missing (scripts/install-deps)")

# The views opened once each for the memory figure: the test-copy command, what shows
# it opened (a card's debug line, or a window of that title on the screen), and the
# command that closes it again.
VIEWS = [
    ("resume", "card resume shown", "close"),
    ("note", "card note shown", "close"),
    ("morning", "card morning shown", "close"),
    ("welcome", "card welcome shown", "close"),
    ("evening", "card evening shown", "close"),
    ("home", {"window": "Vesk"}, "close"),
    ("settings", {"window": "Vesk"}, "close"),
    ("setup", {"window": "Vesk"}, "close"),
]

# No card of the program's own during a measurement: the start card and the question
# stay off (the views run opens them by command).
QUIET = {"morningCard": False, "whichThreadCard": False}

# The bare poller: what any front-window watcher must do at the least, once a second.
POLLER = textwrap.dedent("""
    import time
    from Xlib import X, display
    d = display.Display()
    root = d.screen().root
    active = d.intern_atom("_NET_ACTIVE_WINDOW")
    name = d.intern_atom("_NET_WM_NAME")
    utf8 = d.intern_atom("UTF8_STRING")
    while True:
        prop = root.get_full_property(active, X.AnyPropertyType)
        if prop and prop.value and prop.value[0]:
            w = d.create_resource_object("window", prop.value[0])
            try:
                w.get_wm_class()
                w.get_full_property(name, utf8)
            except Exception:
                pass
        time.sleep(1)
""")

binary = os.path.abspath(sys.argv[1])
seconds = 60
if "--seconds" in sys.argv:
    seconds = int(sys.argv[sys.argv.index("--seconds") + 1])
parts = {"start", "rest", "switching", "views", "cards"}
if "--only" in sys.argv:
    parts = set(sys.argv[sys.argv.index("--only") + 1].split(","))

work = tempfile.mkdtemp(prefix="vesk-bench-")
helpers = []
HZ = os.sysconf("SC_CLK_TCK")


def cleanup():
    for p in helpers:
        p.terminate()
    for p in helpers:
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
    shutil.rmtree(work, ignore_errors=True)


def spawn(argv, **kw):
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
    helpers.append(p)
    return p


def start_server():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-noreset", "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = os.read(r, 16).decode().strip()
    os.close(r)
    return xvfb, number


def start_display():
    # Servers starting at the same moment on a shared machine can race for a display
    # number; one that does not answer is replaced.
    for _ in range(5):
        xvfb, number = start_server()
        try:
            xdisplay.Display(":" + number).close()
            break
        except Exception:
            xvfb.terminate()
            xvfb.wait(5)
    else:
        raise SystemExit("spine-bench: no X server came up")
    helpers.append(xvfb)
    os.environ["DISPLAY"] = ":" + number
    bus = subprocess.run(["dbus-launch", "--sh-syntax"], capture_output=True, text=True).stdout
    for line in bus.splitlines():
        if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = line.split("=", 1)[1].strip("';")
        if line.startswith("DBUS_SESSION_BUS_PID="):
            pid = int(line.split("=", 1)[1].strip(";"))
            helpers.append(type("P", (), {"terminate": lambda s, p=pid: os.kill(p, signal.SIGTERM),
                                          "wait": lambda s, t=None: None, "kill": lambda s: None})())
    for tool in (["openbox"], ["trayer"],
                 ["xmessage", "-title", "Quarterly plan draft", "An unchanged window"],
                 ["xlogo", "-title", "Budget review sheet"]):
        spawn(tool)
        time.sleep(0.5)


class Desk:
    """The bench's own X connection: finds the two windows and brings one to the front."""

    def __init__(self):
        self.d = xdisplay.Display()
        self.root = self.d.screen().root
        self.active = self.d.intern_atom("_NET_ACTIVE_WINDOW")
        self.clients = self.d.intern_atom("_NET_CLIENT_LIST")

    def titled(self, title):
        """The client windows of that title on the screen (viewable)."""
        found = []
        clients = self.root.get_full_property(self.clients, X.AnyPropertyType)
        for wid in clients.value if clients else []:  # none before the window manager is up
            w = self.d.create_resource_object("window", wid)
            try:
                if w.get_wm_name() == title and w.get_attributes().map_state == X.IsViewable:
                    found.append(w)
            except Exception:  # gone meanwhile
                pass
        return found

    def window(self, title):
        # A busy machine may take seconds to map the helpers' windows.
        end = time.monotonic() + 20
        found = self.titled(title)
        while not found and time.monotonic() < end:
            time.sleep(0.1)
            found = self.titled(title)
        if not found:
            raise SystemExit(f"spine-bench: no window titled {title!r}")
        return found[0]

    def close_titled(self, title, timeout=5, coming=0):
        """Closes the client window of that title as its close button would
        (WM_DELETE_WINDOW) and waits until it is no longer on the screen. With `coming`,
        waits that many seconds for the window to show first: on a busy machine the
        Home window a launch by hand opens can come seconds after the launch line, and
        left open it would refresh at every visit for the whole measurement."""
        end = time.monotonic() + coming
        while coming and not self.titled(title) and time.monotonic() < end:
            time.sleep(0.05)
        protocols = self.d.intern_atom("WM_PROTOCOLS")
        delete = self.d.intern_atom("WM_DELETE_WINDOW")
        end = time.monotonic() + timeout
        sent = False
        while time.monotonic() < end:
            found = self.titled(title)
            if not found:
                return sent
            if not sent:
                ev = protocol.event.ClientMessage(window=found[0], client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
                found[0].send_event(ev)
                self.d.sync()
                sent = True
            time.sleep(0.05)
        return False

    def shows(self, title):
        """Whether a client window of that title is on the screen."""
        return bool(self.titled(title))

    def rules(self, first, second):
        """A rule for each of the two windows, to a thread of its own."""
        return [(self.wm_class(first), first.get_wm_name(), "Quarterly plan"),
                (self.wm_class(second), second.get_wm_name(), "Budget review")]

    def wm_class(self, w):
        return w.get_wm_class()[1]

    def bring_forward(self, w, by_hand=False):
        if by_hand:
            # A user's switch comes with input (the pointer on the task bar): a one-pixel
            # move through XTEST, there and back on alternate calls, restarts the
            # server's idle time as the user's hand would.
            self.step = -getattr(self, "step", -1)
            xtest.fake_input(self.d, X.MotionNotify, detail=True, x=self.step, y=0)
        # A pager's request (source 2), as a task bar makes it.
        ev = protocol.event.ClientMessage(window=w, client_type=self.active, data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.sync()


def home(name, rules=None, test_copy=False, prefs=None):
    h = os.path.join(work, name)
    data = os.path.join(h, ".local/share/Halvorn") if not test_copy else os.path.join(h, "copy")
    os.makedirs(data)
    os.makedirs(os.path.join(h, "run"), mode=0o700)
    # Setup done, so a launch by hand shows Home, not the setup window; every hour a work hour, so
    # the front window is read whenever the figures are taken.
    with open(os.path.join(data, "state.json"), "w") as f:
        json.dump({"prefs": {"setupDone": True, "openAtLogin": False, "workdays": [1, 2, 3, 4, 5, 6, 7],
                             "startTime": "00:00", "stopTime": "23:59", **(prefs or {})}}, f)
    if rules:
        # One thread per window, and a confirmed rule sending it there.
        threads, book = [], []
        for i, (bundle, window, title) in enumerate(rules):
            threads.append({"id": f"bench-{i}", "title": title})
            # A rule is for a place: the window's title, as the rule book keys it.
            book.append({"bundleID": bundle, "place": window.lower(), "threadID": f"bench-{i}", "confirmed": True,
                         "at": "2026-01-01T00:00:00Z"})
        with open(os.path.join(data, "threads.json"), "w") as f:
            json.dump({"threads": threads}, f)
        with open(os.path.join(data, "rules.json"), "w") as f:
            json.dump(book, f)
    env = dict(os.environ, HOME=h, XDG_CONFIG_HOME=os.path.join(h, ".config"),
               XDG_DATA_HOME=os.path.join(h, ".local/share"), XDG_RUNTIME_DIR=os.path.join(h, "run"),
               QT_QPA_PLATFORM="xcb")
    env.pop("TOLM_DATA_DIR", None)
    if test_copy:
        env["TOLM_DATA_DIR"] = data
    return data, env


def wait_for(log, text, proc, timeout=30, after=0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            with open(log) as f:
                f.seek(after)
                if text in f.read():
                    return True
        except FileNotFoundError:
            pass
        if proc is not None and proc.poll() is not None:
            raise SystemExit("spine-bench: the program ended")
        time.sleep(0.001)
    return False


def launch(name, rules=None, test_copy=False, prefs=None):
    data, env = home(name, rules, test_copy, prefs)
    log = os.path.join(data, "debug.log")
    t0 = time.perf_counter()
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for(log, "test copy running on" if test_copy else "launched by hand", proc):
        raise SystemExit("spine-bench: no launch line")
    return proc, (time.perf_counter() - t0) * 1000, data, env


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    proc.wait(10)


class CpuMeter:
    """CPU time of all threads of a process, from the scheduler's nanosecond counters
    (the kernel's tick-based counters are too coarse for a tenth of a second a minute).
    The counters are per thread and go with a thread that ends (an idle pool thread
    expires after 30 s), so the meter samples every thread often and keeps the last
    value it saw of each: an ended thread loses at most one sampling interval."""

    def __init__(self, pid):
        self.pid = pid
        self.start = self.read()
        self.last = dict(self.start)

    def read(self):
        seen = {}
        try:
            tasks = os.listdir(f"/proc/{self.pid}/task")
        except FileNotFoundError:
            return seen
        for task in tasks:
            try:
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    fields = f.read().split()
                    seen[task] = (int(fields[0]), int(fields[2]))
            except (FileNotFoundError, ProcessLookupError):
                pass
        return seen

    def sample(self):
        self.last.update(self.read())

    def by_thread(self):
        """CPU seconds and times run since the start per thread name, most first."""
        names = {}
        for task in self.last:
            try:
                with open(f"/proc/{self.pid}/task/{task}/comm") as f:
                    names[task] = f.read().strip()
            except FileNotFoundError:
                names[task] = "(ended)"
        total = {}
        for t, (ns, runs) in self.last.items():
            was_ns, was_runs = self.start.get(t, (0, 0))
            cpu, times = total.get(names[t], (0, 0))
            total[names[t]] = (cpu + (ns - was_ns) / 1e9, times + runs - was_runs)
        return sorted(total.items(), key=lambda kv: -kv[1][0])

    def seconds(self):
        """CPU seconds used since the meter started."""
        self.sample()
        return sum(ns - self.start.get(t, (0, 0))[0] for t, (ns, _) in self.last.items()) / 1e9


def cpu_ticks_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


def rss_parts(pid):
    """Resident memory split: the program's own (anonymous and shared-memory pages) and
    mapped files (the code of the libraries, the fonts): pages that are clean, shared
    with every other program using the same libraries, and dropped first under pressure."""
    parts = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key = line.split(":")[0]
            if key in ("RssAnon", "RssFile", "RssShmem"):
                parts[key] = int(line.split()[1]) / 1024
    return parts.get("RssAnon", 0) + parts.get("RssShmem", 0), parts.get("RssFile", 0)


def memory_line(pid):
    own, files = rss_parts(pid)
    return f"{own + files:.1f} MB (own {own:.1f} MB, mapped files {files:.1f} MB)"


def side_by_side(label, proc, during=None, unit=None):
    """CPU of the program and of the poller over the same span. `unit` names what the
    span is made of and how to count it when it ends ("visit": the switches made), else
    the span counts in idle ticks of a second each; each figure is also given per unit."""
    poller = spawn([sys.executable, "-c", POLLER])
    time.sleep(3)  # both settled: the poller imported, the program past its first ticks
    pids = {"vesk": proc.pid, "poller": poller.pid}
    meters = {k: CpuMeter(p) for k, p in pids.items()}
    ticks = {k: cpu_ticks_seconds(p) for k, p in pids.items()}
    done = threading.Event()

    def sampling():
        while not done.wait(0.2):
            for m in meters.values():
                m.sample()

    sampler = threading.Thread(target=sampling)
    sampler.start()
    t0 = time.perf_counter()
    units = during(t0 + seconds) if during else None
    if not during:
        time.sleep(seconds)
    elapsed = time.perf_counter() - t0
    done.set()
    sampler.join()
    used = {k: (meters[k].seconds(), cpu_ticks_seconds(p) - ticks[k]) for k, p in pids.items()}
    poller.terminate()
    poller.wait(5)
    per_min = {k: v[0] * 60 / elapsed for k, v in used.items()}
    ratio = per_min["vesk"] / per_min["poller"] if per_min["poller"] > 0 else float("nan")
    print(f"CPU {label} over {elapsed:.0f} s: vesk {per_min['vesk']:.3f} s/min"
          f" (kernel ticks {used['vesk'][1]:.2f} s), poller {per_min['poller']:.3f} s/min"
          f" (kernel ticks {used['poller'][1]:.2f} s); ratio {ratio:.2f}")
    # Per visit (all the span cost, its ticks included, over the switches made) or per
    # idle tick (a tick a second): the figures a later change that doubles them shows in.
    name, count = (unit, units) if unit else ("idle tick", round(elapsed))
    if count:
        print(f"  per {name} ({count}): vesk {used['vesk'][0] * 1000 / count:.2f} ms,"
              f" poller {used['poller'][0] * 1000 / count:.2f} ms of CPU")
    print("  vesk by thread: " + ", ".join(f"{name} {cpu * 1000:.0f} ms ({runs} runs)"
                                         for name, (cpu, runs) in meters["vesk"].by_thread()[:6]))
    return ratio


def open_views(proc, data, env):
    log = os.path.join(data, "debug.log")
    # The scene graph's back end weighs most once a view was drawn (a GL driver's
    # libraries and buffers): QT_QUICK_BACKEND=software shows the program's own share.
    backend = os.environ.get("QT_QUICK_BACKEND", "default")
    print(f"test copy ({backend} scene graph), resident memory at rest: {memory_line(proc.pid)}")
    rest_own, rest_files = rss_parts(proc.pid)
    for command, shown, close in VIEWS:
        start = os.path.getsize(log)
        subprocess.run([binary, "--testcopy", command], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=20)
        t0 = time.monotonic()
        opened = False
        while time.monotonic() - t0 < 5:
            with open(log) as f:
                f.seek(start)
                added = f.read()
            if shown in added if isinstance(shown, str) else desk.shows(shown["window"]):
                opened = True
                break
            if "not in this build yet" in added:
                break
            time.sleep(0.01)
        if not opened:
            print(f"  {command}: skipped (did not show)")
            if os.environ.get("SPINE_BENCH_VERBOSE"):
                print(textwrap.indent(added, "    | "))
            continue
        time.sleep(1)
        shown_mb = rss_mb(proc.pid)
        subprocess.run([binary, "--testcopy", close], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=20)
        time.sleep(2)
        print(f"  {command}: {shown_mb:.1f} MB while open, {rss_mb(proc.pid):.1f} MB after closing")
    def after(label):
        own, files = rss_parts(proc.pid)
        print(f"test copy, resident memory {label}: {memory_line(proc.pid)};"
              f" {own + files - rest_own - rest_files:+.1f} MB in all, own {own - rest_own:+.1f} MB,"
              f" mapped files {files - rest_files:+.1f} MB (target within 10 MB)")

    after("after the views")
    # The small windows (cards, toast) are kept for a minute after the last view closed,
    # for the card key pressed again; then they go too.
    time.sleep(62)
    after("a minute later")


def drawn(d, wid):
    """Whether the window shows more than one colour (its first frame is on screen)."""
    w = d.create_resource_object("window", wid)
    try:
        g = w.get_geometry()
        data = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
    except Exception:
        return False
    return len(set(data[i:i + 4] for i in range(0, len(data), 4 * 97))) > 1


def card_mapped(d, width):
    """The window of that width that was mapped, from the root's structure events (no
    polling: the bench's own round trips must not delay what it measures)."""
    while d.pending_events():
        ev = d.next_event()
        if ev.type != X.MapNotify:
            continue
        try:
            if ev.window.get_geometry().width == width:
                return ev.window.id
        except Exception:  # gone meanwhile
            pass
    return None


def press(d, keys):
    codes = [d.keysym_to_keycode(XK.string_to_keysym(k)) for k in keys]
    for c in codes:
        xtest.fake_input(d, X.KeyPress, c)
    for c in reversed(codes):
        xtest.fake_input(d, X.KeyRelease, c)
    d.sync()


def card_key_times(proc, log, keys, width, shown, tries=6):
    """Milliseconds from the key to the card's window mapped (its frame, as the window
    manager maps it) and to its first frame drawn, one pair per try; the card is closed
    with Escape between tries."""
    d = xdisplay.Display()
    d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    results = []
    for _ in range(tries):
        while d.pending_events():
            d.next_event()
        start = os.path.getsize(log)
        t0 = time.perf_counter()
        press(d, keys)
        mapped = frame = None
        wid = None
        while time.perf_counter() - t0 < 10:
            if wid is None:
                select.select([d], [], [], 0.005)
                wid = card_mapped(d, width)
                if wid is not None:
                    mapped = (time.perf_counter() - t0) * 1000
            if wid is not None and drawn(d, wid):
                frame = (time.perf_counter() - t0) * 1000
                break
        if frame is None or not wait_for(log, shown, proc, 5, start):
            print(f"  {' + '.join(keys)}: no card came")
            break
        results.append((mapped, frame))
        time.sleep(0.5)
        press(d, ["Escape"])
        time.sleep(1)
    d.close()
    return results


def report_card(label, results):
    if not results:
        return
    first, rest = results[0], results[1:]
    line = f"{label}: first press mapped {first[0]:.0f} ms, drawn {first[1]:.0f} ms"
    if rest:
        line += (f"; then median mapped {statistics.median(r[0] for r in rest):.0f} ms,"
                 f" drawn {statistics.median(r[1] for r in rest):.0f} ms"
                 f" (worst drawn {max(r[1] for r in rest):.0f} ms, {len(rest)} presses)")
    print(line)


try:
    start_display()
    desk = Desk()
    first = desk.window("Quarterly plan draft")
    second = desk.window("Budget review sheet")
    desk.bring_forward(first)

    if "start" in parts:
        times = []
        for i in range(5):
            proc, ms, _, _ = launch(f"start{i}")
            times.append(ms)
            stop(proc)
        print(f"start-up to a running tick: best {min(times):.0f} ms, median {statistics.median(times):.0f} ms")

    if "rest" in parts:
        proc, _, _, rest_env = launch("rest", prefs=QUIET)
        time.sleep(3)
        # Launched by hand with setup done, the program shows its Home window; at rest is
        # after the user closed it.
        print(f"resident memory with the Home window that a launch by hand opens: {memory_line(proc.pid)}")
        if not desk.close_titled("Vesk", coming=15):
            print("  (no Home window came to close)")
        # At rest is after the window in front was sorted once (10 s after it came to
        # the front), the closed window was given back (10 s after it closed) and the
        # code the views ran was handed back (a minute after).
        time.sleep(63)
        print(f"resident memory at rest, no window open: {memory_line(proc.pid)} (target under 45 MB)")
        side_by_side("at rest (one unchanged window)", proc)
        print(f"resident memory after that: {memory_line(proc.pid)}")
        # Launched by hand again, the running program shows Home: its window is built
        # anew once the views' code came back.
        t0 = time.perf_counter()
        subprocess.run([binary], env=rest_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        while not desk.shows("Vesk") and time.perf_counter() - t0 < 10:
            time.sleep(0.005)
        if desk.shows("Vesk"):
            print(f"Home again by a launch by hand: shown in {(time.perf_counter() - t0) * 1000:.0f} ms,"
                  f" {memory_line(proc.pid)}")
        else:
            print("Home again by a launch by hand: no window came")
        stop(proc)

    if "switching" in parts:
        rules = desk.rules(first, second)
        proc, _, data, _ = launch("switching", rules, prefs=QUIET)
        time.sleep(2)
        if not desk.close_titled("Vesk", coming=15):
            print("  (no Home window came to close)")
        # Measured once the closed window and the views' code were given back (10 s and
        # a minute after it closed): that is done once, not every minute.
        time.sleep(62)

        def take_turns(until):
            windows = [second, first]
            i = 0
            while time.perf_counter() < until:
                desk.bring_forward(windows[i % 2], by_hand=True)
                i += 1
                time.sleep(min(2, max(0, until - time.perf_counter())))
            return i

        side_by_side("switching every 2 s (two windows, a rule each)", proc, take_turns, unit="visit")
        stop(proc)
        # The visits the program noted, to show that it followed the switches.
        seen = os.path.join(data, "seen")
        visits = [json.loads(line) for name in (os.listdir(seen) if os.path.isdir(seen) else [])
                  for line in open(os.path.join(seen, name)) if line.strip()]
        apps = sorted({v.get("bundleID", "?") for v in visits})
        print(f"  visits noted while switching: {len(visits)} ({', '.join(apps)})")
        desk.bring_forward(first)

    if "cards" in parts:
        # Not a test copy: a test copy has no global keys.
        rules = desk.rules(first, second)
        proc, _, data, _ = launch("cards", rules, prefs=QUIET)
        time.sleep(3)
        # A card key pressed within about a second of closing Home is lost under openbox
        # (also before the views released their windows): the presses wait a little.
        desk.close_titled("Vesk")
        time.sleep(3)
        log = os.path.join(data, "debug.log")
        backend = os.environ.get("QT_QUICK_BACKEND", "default")
        print(f"card keys ({backend} scene graph), target: drawn within 100 ms")
        report_card("  resume card (Control-Alt-Return)",
                    card_key_times(proc, log, ["Control_L", "Alt_L", "Return"], 560, "card resume shown"))
        report_card("  quick note (Control-Alt-Space)",
                    card_key_times(proc, log, ["Control_L", "Alt_L", "space"], 480, "card note shown"))
        # A minute after the last card closed its window is gone and the views' code was
        # handed back to the file cache: the next press builds the window again.
        for keys, width, shown, label in (
                (["Control_L", "Alt_L", "Return"], 560, "card resume shown", "resume card"),
                (["Control_L", "Alt_L", "space"], 480, "card note shown", "quick note")):
            time.sleep(65)
            report_card(f"  {label}, a minute after the last card closed",
                        card_key_times(proc, log, keys, width, shown, tries=1))
        stop(proc)

    if "views" in parts:
        # With a rule for the window in front, today has a thread entry: the welcome-back
        # card needs one.
        rules = desk.rules(first, second)
        proc, _, data, env = launch("views", rules, test_copy=True, prefs=QUIET)
        time.sleep(12)
        open_views(proc, data, env)
        stop(proc)
finally:
    cleanup()
