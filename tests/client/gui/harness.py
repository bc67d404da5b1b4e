"""Starts what a GUI test of the client needs and stops it again: an Xvfb
display of its own, a private D-Bus session bus (with dunst when asked),
the trayer tray host, and the client program in a throwaway HOME, XDG tree
and program folder. The client is the program with the driven engine
(VeskDriven); the test sends it commands through a FIFO and reads what the
engine was asked (engine.log), what the client did outwardly (trace.txt)
and which addresses it opened (opened.txt)."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

BIN = os.environ.get("VESK_BIN_DIR", os.path.join(os.path.dirname(__file__), "../../../build/debug/bin"))
SOURCE = os.environ.get("VESK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))


def wait_for(predicate, timeout=20.0, step=0.1, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise AssertionError("timed out waiting for " + what)


def free_display():
    for n in range(90, 190):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    raise RuntimeError("no free display number")


class Desktop:
    """Xvfb, a session bus and, on request, trayer and dunst."""

    def __init__(self, tray=True, notifications=False, size="1024x768x24"):
        self.root = tempfile.mkdtemp(prefix="vesk-gui-")
        self.procs = []
        self.display = ":%d" % free_display()
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": self.display, "HOME": os.path.join(self.root, "home"),
                         "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
                         "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
                         "XDG_DATA_HOME": os.path.join(self.root, "data"),
                         "XDG_CACHE_HOME": os.path.join(self.root, "cache")})
        for d in ("home", "runtime", "config", "data", "cache"):
            os.makedirs(os.path.join(self.root, d), mode=0o700)
        self.xvfb = self._start(["Xvfb", self.display, "-screen", "0", size, "-nolisten", "tcp"])
        wait_for(lambda: os.path.exists("/tmp/.X11-unix/X" + self.display[1:]), what="Xvfb")
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=self.env, capture_output=True, text=True, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.bus_pid = int(bus[1])
        if notifications:
            self.start_notifications()
        if tray:
            self.start_tray()

    def _start(self, argv, **kw):
        proc = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.procs.append(proc)
        return proc

    def start_tray(self):
        self.tray = self._start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                 "--width", "120", "--height", "28", "--transparent", "false",
                                 "--tint", "0x404040", "--SetDockType", "true"])
        wait_for(lambda: self.window_ids("--class", "trayer"), what="trayer")

    def start_notifications(self):
        rc = os.path.join(self.root, "dunstrc")
        with open(rc, "w") as f:
            f.write("[global]\nmouse_left_click = do_action, close_current\ngeometry = \"300x60-10+40\"\n"
                    "origin = top-right\noffset = 10x40\nfont = DejaVu Sans 9\n")
        self.dunst = self._start(["dunst", "-config", rc])

    def window_ids(self, *query):
        out = subprocess.run(["xdotool", "search", "--onlyvisible"] + list(query), env=self.env,
                             capture_output=True, text=True).stdout.split()
        return [int(w) for w in out]

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True,
                              text=True).stdout

    def screenshot(self, path, window="root"):
        subprocess.run(["/usr/bin/import", "-window", str(window), path], env=self.env, check=True)

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except OSError:
            pass
        shutil.rmtree(self.root, ignore_errors=True)


class Client:
    """One client program on a Desktop."""

    def __init__(self, desktop, program="VeskDriven", window_state="VISIBLE", left=None, top=None,
                 release_ms=None, extra_env=None):
        self.desktop = desktop
        self.dir = tempfile.mkdtemp(prefix="client-", dir=desktop.root)
        self.program_dir = os.path.join(self.dir, "program")
        os.makedirs(self.program_dir)
        shutil.copytree(os.path.join(BIN, "Images"), os.path.join(self.program_dir, "Images"))
        shutil.copytree(os.path.join(BIN, "hlp"), os.path.join(self.program_dir, "hlp"))
        with open(os.path.join(self.program_dir, "Vesk.ini"), "w") as f:
            f.write("[Configuration]\nMessage URL=https://127.0.0.1:1/vesk/service\n"
                    "Registration URL=https://127.0.0.1:1/vesk/register\n")
        data = os.path.join(desktop.env["XDG_DATA_HOME"], "Larkmoor Zerazori", "Vesk")
        self.data_dir = data
        os.makedirs(data, exist_ok=True)
        settings = ["[Settings]", "Main Window State=%s" % window_state]
        if left is not None:
            settings.append("Main Window Left=%d" % left)
        if top is not None:
            settings.append("Main Window Top=%d" % top)
        dat = os.path.join(data, "Vesk.dat")
        if not os.path.exists(dat):
            with open(dat, "w") as f:
                f.write("\n".join(settings) + "\n")
        bindir = os.path.join(self.dir, "bin")
        os.makedirs(bindir)
        opener = os.path.join(bindir, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % os.path.join(self.dir, "opened.txt"))
        os.chmod(opener, 0o755)
        self.fifo = os.path.join(self.dir, "control")
        os.mkfifo(self.fifo)
        self.env = dict(desktop.env)
        self.env.update({"VESK_PROGRAM_DIR": self.program_dir,
                         "VESK_FAKE_ENGINE_CONTROL": self.fifo,
                         "VESK_FAKE_ENGINE_LOG": os.path.join(self.dir, "engine.log"),
                         "VESK_CLIENT_TRACE": os.path.join(self.dir, "trace.txt"),
                         "PATH": bindir + ":" + os.environ["PATH"],
                         "QT_QPA_PLATFORM": "xcb"})
        if release_ms is not None:
            self.env["VESK_BROWSER_RELEASE_MS"] = str(release_ms)
        self.env.update(extra_env or {})
        self.program = os.path.join(BIN, program)
        self.started = time.time()
        self.log = open(os.path.join(self.dir, "stderr.txt"), "w")
        self.proc = subprocess.Popen([self.program], env=self.env, stdout=self.log, stderr=self.log)
        self._control = None

    def send(self, *fields):
        if self._control is None:
            self._control = open(self.fifo, "w")
        self._control.write("\t".join(str(f) for f in fields) + "\n")
        self._control.flush()

    def page(self, html):
        path = os.path.join(self.dir, "page-%f.html" % time.time())
        with open(path, "w") as f:
            f.write(html)
        self.send("html", path)

    def fire(self, callback, argument=None):
        if argument is None:
            self.send("fire", callback)
        else:
            self.send("fire", callback, 1 if argument else 0)

    def _read(self, name):
        try:
            with open(os.path.join(self.dir, name)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def engine_calls(self):
        return [l for l in self._read("engine.log").splitlines() if l]

    def trace(self):
        return [l for l in self._read("trace.txt").splitlines() if l]

    def opened(self):
        return [l for l in self._read("opened.txt").splitlines() if l]

    def settings(self):
        return self._read_data("Vesk.dat")

    def _read_data(self, name):
        with open(os.path.join(self.data_dir, name)) as f:
            return f.read()

    def last_state(self):
        states = [l for l in self.trace() if l.startswith("state ")]
        return states[-1] if states else ""

    def wait_state(self, handler, timeout=15):
        return wait_for(lambda: handler in self.last_state() and self.last_state(), timeout,
                        what="state " + handler)

    def main_window(self, timeout=20):
        return wait_for(lambda: self.desktop.window_ids("--name", "^VESK! - Live Updates"), timeout,
                        what="main window")[0]

    def tray_icon_window(self, timeout=10):
        """The client's icon window embedded in the tray host."""
        def find():
            for w in self.desktop.window_ids("--class", "Vesk"):
                x, y, width, height = self._geometry(w)
                if 4 < width <= 64 and 4 < height <= 64:
                    return w
            return None
        return wait_for(find, timeout, step=0.02, what="tray icon")

    def _geometry(self, window):
        out = self.desktop.xdotool("getwindowgeometry", "--shell", window)
        values = dict(l.split("=") for l in out.split() if "=" in l)
        return int(values.get("X", 0)), int(values.get("Y", 0)), int(values.get("WIDTH", 0)), \
            int(values.get("HEIGHT", 0))

    def geometry(self, window):
        return self._geometry(window)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self._control is not None:
            try:
                self._control.close()
            except OSError:
                pass
        self.log.close()
