"""What the desktop-integration tests add to the harness: pixels of a window
or an image file, window properties, the stand-in notification service and
the focus lines of the client's trace."""

import json
import os
import subprocess
import sys
import time

import harness

# PyGObject and pyatspi come with the system's Python, which may not be the
# one running the tests.
SYSTEM_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
HERE = os.path.dirname(os.path.abspath(__file__))


class Pixels:
    """An RGB image: width, height and rows of bytes."""

    def __init__(self, ppm):
        # Binary PPM: "P6\n<w> <h>\n255\n" then the pixels.
        parts = ppm.split(b"\n", 3)
        self.width, self.height = (int(v) for v in parts[1].split())
        self.data = parts[3]

    def crop(self, x, y, w, h):
        rows = [self.data[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3] for r in range(h)]
        return b"".join(rows)


def window_pixels(desktop, window):
    ppm = subprocess.run(["/usr/bin/import", "-window", str(window), "-depth", "8", "ppm:-"], env=desktop.env,
                         capture_output=True, check=True).stdout
    return Pixels(ppm)


def file_pixels(path, background="#6666cc", scale=None):
    """An image file flattened over the background, optionally resized
    (a percentage, smooth) as a blurred upscale would be."""
    argv = ["convert", path, "-background", background, "-flatten"]
    if scale:
        argv += ["-resize", scale]
    return Pixels(subprocess.run(argv + ["-depth", "8", "ppm:-"], capture_output=True, check=True).stdout)


def mean_difference(a, b):
    """Mean absolute difference per channel of two equally long byte runs."""
    assert len(a) == len(b), (len(a), len(b))
    return sum(abs(x - y) for x, y in zip(a, b)) / max(1, len(a))


def changed_pixels(a, b):
    """How many pixels of two equally long RGB byte runs differ."""
    assert len(a) == len(b), (len(a), len(b))
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def window_name(desktop, window):
    """_NET_WM_NAME and WM_NAME of a window, as the desktop shows them."""
    out = subprocess.run(["xprop", "-id", str(window), "_NET_WM_NAME", "WM_NAME"], env=desktop.env,
                         capture_output=True, text=True).stdout
    names = {}
    for line in out.splitlines():
        key, _, value = line.partition(" = ")
        names[key.split("(")[0].strip()] = value.strip().strip('"')
    return names


def focus_lines(client):
    """The stops the keyboard reached: (name, x, y, width, height)."""
    lines = []
    for line in client.trace():
        if line.startswith("focus "):
            words = line.split(" ")
            lines.append((" ".join(words[1:-4]),) + tuple(int(v) for v in words[-4:]))
    return lines


class StandIn:
    """A stand-in peer of the program: a script of this folder, started on
    the desktop's session bus and display with a file of the desktop's
    folder as its first argument, in which it records what it sees as JSON
    lines; it writes FILE.ready once it serves. Lines to its standard
    input are its commands; it ends when that closes."""

    def __init__(self, desktop, script, path, *args, python=SYSTEM_PYTHON, what="stand-in peer"):
        self.path = path
        if os.path.exists(path + ".ready"):
            os.remove(path + ".ready")
        # Started as the desktop starts its own processes (a session's as
        # its user); what the script says goes to the test's output.
        self.proc = desktop._start([python, os.path.join(HERE, script), path] + list(args),
                                   stdin=subprocess.PIPE, stdout=None, stderr=None, text=True)
        harness.wait_for(lambda: os.path.exists(path + ".ready"), what=what)

    def records(self):
        try:
            with open(self.path) as f:
                return [json.loads(l) for l in f if l.strip()]
        except FileNotFoundError:
            return []

    def events(self, kind):
        return [e for e in self.records() if e["event"] == kind]

    def command(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def close(self):
        self.proc.stdin.close()

    def stop(self):
        self.close()
        self.proc.terminate()
        self.proc.wait(10)


class FakeNotifications(StandIn):
    """The stand-in notification service on the desktop's session bus."""

    def __init__(self, desktop):
        super().__init__(desktop, "fake_notifications.py", os.path.join(desktop.root, "notifications.jsonl"),
                         what="notification service")

    def calls(self):
        return self.records()

    def wait(self, count=1, timeout=30):
        return harness.wait_for(lambda: len(self.calls()) >= count and self.calls(), timeout,
                                what="%d notifications" % count)

    def invoke(self, number, action="default"):
        self.command("invoke %d %s" % (number, action))


class StatusWatcher(StandIn):
    """The stand-in StatusNotifierWatcher (fake_status_watcher.py), with a
    tray host or, with host=False, without one until host_comes()."""

    def __init__(self, desktop, path, host=True):
        super().__init__(desktop, "fake_status_watcher.py", path, *([] if host else ["--no-host"]),
                         what="status notifier watcher")

    def host_comes(self):
        self.command("host")


def settle(seconds=0.3):
    time.sleep(seconds)


def atspi_tree(desktop, *extra, app="Vesk"):
    """What the accessibility bus shows of the program (atspi_tree.py, run
    under the system's Python): a list of nodes, or None when it failed;
    with "press", NAME it presses that button or link first; with "page"
    it walks the web page's content too (app="VeskBrowserHost", the
    browser helper)."""
    result = subprocess.run([SYSTEM_PYTHON, os.path.join(HERE, "atspi_tree.py"), app, "60"] + list(extra),
                            env=desktop.env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    return json.loads(result.stdout) if result.stdout.strip() else []



class FocusListener:
    """Follows the focus over the accessibility bus as a screen reader does
    (atspi_tree.py listen): events() are the focus changes of every
    application since it started, as dicts of app, role and name."""

    def __init__(self, desktop):
        self.path = os.path.join(desktop.root, "focus-%f.jsonl" % time.time())
        self.proc = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "atspi_tree.py"), "-", "0", "listen",
                                      self.path], env=desktop.env, stdin=subprocess.PIPE, text=True)
        desktop.procs.append(self.proc)
        harness.wait_for(lambda: any(e["role"] == "ready" for e in self._read()), what="focus listener")

    def _read(self):
        try:
            with open(self.path) as f:
                return [json.loads(l) for l in f if l.strip()]
        except FileNotFoundError:
            return []

    def events(self):
        return [e for e in self._read() if e["role"] != "ready"]

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
