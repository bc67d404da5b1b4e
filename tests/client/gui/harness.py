"""Starts what a GUI test of the client needs and stops it again: an Xvfb
display of its own, a private D-Bus session bus (with dunst when asked),
the trayer tray host, the reference alert service when asked, and the
client program in a throwaway HOME, XDG tree and program folder.

Client runs the program with the driven engine (VeskDriven): the test sends
it commands through a FIFO and reads what the engine was asked
(engine.log). RealClient runs the real program Vesk against a Service.
Both record what the client did outwardly (trace.txt) and which addresses
it opened (opened.txt)."""

import ctypes
import os
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.request

BIN = os.environ.get("VESK_BIN_DIR", os.path.join(os.path.dirname(__file__), "../../../build/debug/bin"))
SOURCE = os.environ.get("VESK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))


# Waits are generous: the suite runs beside many other tests, and a loaded
# machine may take many times longer than an idle one to start a web view.
def wait_for(predicate, timeout=30.0, step=0.1, what="condition"):
    end = time.time() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.time() >= end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


def _xlib():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(_XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


class Desktop:
    """Xvfb, a session bus and, on request, trayer and dunst."""

    def __init__(self, tray=True, notifications=False, size="1024x768x24"):
        self.root = tempfile.mkdtemp(prefix="vesk-gui-")
        self.procs = []
        self.env = dict(os.environ)
        self._private_home()
        self.display = self._start_xvfb(size)
        self.env["DISPLAY"] = self.display
        self._start_bus()
        # No system bus unless a test brings its own: the machine's login
        # and network managers stay out of the tests.
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.root, "no-system-bus")
        if notifications:
            self.start_notifications()
        if tray:
            self.start_tray()

    def _private_home(self):
        """Makes the throwaway HOME and XDG tree below root and points the
        environment at it; English unless a test chooses a language (its
        program's --lang)."""
        for d in ("home", "runtime", "config", "data", "cache"):
            os.makedirs(os.path.join(self.root, d), mode=0o700)
        self.env.update({"HOME": os.path.join(self.root, "home"),
                         "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
                         "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
                         "XDG_DATA_HOME": os.path.join(self.root, "data"),
                         "XDG_CACHE_HOME": os.path.join(self.root, "cache")})
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            self.env.pop(name, None)
        self.env["LANG"] = "C.UTF-8"

    def _as_user(self, kw):
        """The options of a process that runs as the desktop's user: here
        the test's own."""
        return kw

    def run(self, argv, **kw):
        """Runs a command on the desktop and waits for it."""
        return subprocess.run(argv, env=kw.pop("env", self.env), **self._as_user(kw))

    def _start_bus(self):
        """A private session bus, which ends in close()."""
        bus = self.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                       capture_output=True, text=True, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.bus_pid = int(bus[1])

    def _start_xvfb(self, size):
        """Xvfb picks a free display number itself and writes it once it
        accepts clients, so tests running side by side never share one. An
        Xvfb that is ending elsewhere may still take the socket of the number
        just picked away: then no client can connect, and another server is
        started. The server never resets: a reset when its last client (the
        probe below) goes refuses the connections that come meanwhile."""
        for _ in range(3):
            read_end, write_end = os.pipe()
            xvfb = self._start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
                                "-noreset"],
                               pass_fds=(write_end,))
            os.close(write_end)
            with os.fdopen(read_end) as f:
                number = f.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            display = ":" + number
            env = dict(self.env, DISPLAY=display)
            reachable = lambda: subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL).returncode == 0
            try:
                wait_for(reachable, timeout=10, what="a client on " + display)
            except AssertionError:
                xvfb.kill()
                xvfb.wait()
                continue
            self.xvfb = xvfb
            return display
        raise RuntimeError("no Xvfb accepted clients")

    def _start(self, argv, **kw):
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        proc = subprocess.Popen(argv, env=kw.pop("env", self.env), **self._as_user(kw))
        self.procs.append(proc)
        return proc

    def start_window_manager(self):
        """xfwm4, a window manager that keeps the focus from a window the
        user did not ask for (focus-stealing prevention), without its
        compositor."""
        self._start(["xfwm4", "--compositor=off", "--sm-client-disable"])
        wait_for(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                        capture_output=True, text=True).stdout.count("window id"),
                 what="xfwm4")

    def start_tray(self):
        """trayer, the tray host. Now and then it ends at once, with status 1
        and nothing said, on a display that just came up; it is started
        again then."""
        log_name = os.path.join(self.root, "trayer.log")
        for _ in range(3):
            with open(log_name, "w") as log:
                self.tray = self._start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                         "--width", "120", "--height", "28", "--transparent", "false",
                                         "--tint", "0x404040", "--SetDockType", "true"],
                                        stdout=log, stderr=subprocess.STDOUT)
            wait_for(lambda: self.window_ids("--class", "trayer") or self.tray.poll() is not None, what="trayer")
            if self.tray.poll() is None:
                return
        with open(log_name) as f:
            raise AssertionError("trayer ended with %s: %s" % (self.tray.returncode, f.read()))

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
        """xdotool's output; a call that hangs (its --sync waits that never
        end, a display that stopped answering) fails the test at once with
        its arguments instead of holding it until CTest's time-out."""
        argv = ["xdotool"] + [str(a) for a in args]
        try:
            return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=60).stdout
        except subprocess.TimeoutExpired:
            raise AssertionError("xdotool hung for 60 s: " + " ".join(argv[1:]))

    def keys(self, *names, pause=0.15):
        """Presses the keys one after the other, with a pause after each
        for what it does to take effect."""
        for name in names:
            self.xdotool("key", "--clearmodifiers", name)
            time.sleep(pause)

    def move_pointer(self, x, y):
        """Moves the pointer there and waits until it is. xdotool's --sync
        waits for a motion, which never comes when the pointer is there
        already, so it is moved off that place first."""
        position = self.xdotool("getmouselocation", "--shell")
        here = dict(l.split("=") for l in position.split() if "=" in l)
        if (here.get("X"), here.get("Y")) == (str(x), str(y)):
            self.xdotool("mousemove", "--sync", x + 1 if x == 0 else x - 1, y)
        self.xdotool("mousemove", "--sync", x, y)

    def screenshot(self, path, window="root", crop=None):
        """A PNG of the window; crop: "WxH+X+Y", a part of it."""
        cut = ["-crop", crop, "+repage"] if crop else []
        subprocess.run(["/usr/bin/import", "-window", str(window)] + cut + [path], env=self.env, check=True)

    def close_window(self, window):
        """Asks the window to close, as a window manager's close button does
        (there is no window manager here): WM_DELETE_WINDOW."""
        x = _xlib()
        display = x.XOpenDisplay(self.display.encode())
        if not display:
            raise RuntimeError("cannot open display " + self.display)
        try:
            event = _XEvent()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = window
            event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
            x.XFlush(display)
        finally:
            x.XCloseDisplay(display)

    def cover(self, x, y, width, height):
        """Maps a black window over the given area and takes it away again,
        so that what lay below has to be painted anew."""
        x11 = _xlib()
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        display = x11.XOpenDisplay(self.display.encode())
        if not display:
            raise RuntimeError("cannot open display " + self.display)
        try:
            cover = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), x, y, width, height,
                                            0, 0, 0)
            x11.XMapRaised(display, cover)
            x11.XSync(display, 0)
            time.sleep(0.3)
            x11.XDestroyWindow(display, cover)
            x11.XSync(display, 0)
        finally:
            x11.XCloseDisplay(display)

    def colour_count(self, window, rgb):
        """How many pixels of the window show exactly this colour."""
        raw = subprocess.run(["/usr/bin/import", "-window", str(window), "-depth", "8", "rgb:-"], env=self.env,
                             capture_output=True, check=True).stdout
        target = bytes(rgb)
        return sum(1 for i in range(0, len(raw) - 2, 3) if raw[i:i + 3] == target)

    def wait_colour_count(self, window, rgb, above, timeout=15.0):
        """Waits until more than `above` pixels of the window show this
        colour: the page is drawn by the browser helper, a moment after it
        reported the page loaded. The last count."""
        counts = [0]

        def enough():
            counts[0] = self.colour_count(window, rgb)
            return counts[0] > above
        try:
            wait_for(enough, timeout=timeout, step=0.25, what="colour %s" % (rgb,))
        except AssertionError:
            raise AssertionError("only %d pixels of colour %s, not more than %d" % (counts[0], rgb, above))
        return counts[0]

    def _stop_processes(self, grace=5):
        """Ends what the desktop started, the last first; seconds of grace
        each before it is killed."""
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(grace)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()

    def _stop_bus(self):
        if self.bus_pid is not None and self.bus_pid > 0:
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except OSError:
                pass

    def close(self):
        self._stop_processes()
        self._stop_bus()
        shutil.rmtree(self.root, ignore_errors=True)


def report(client, service=None):
    """Writes the client's trace and the requests the service saw to stderr."""
    out = []
    if client is not None:
        out += ["client trace:"] + ["  " + l for l in client.trace()]
    if service is not None and service.proc.poll() is None:
        try:
            out += ["service requests:"] + ["  " + " ".join(c[:4]) for c in service.requests()]
        except OSError:
            pass
    sys.stderr.write("\n".join(out) + "\n")


class Service:
    """The reference alert service on a loopback port of its own, with its
    administration: faults, pushed headlines and the request log."""

    def __init__(self, desktop, catalogue=None, faults=(), catalogue_file=None, keep_state=False):
        """catalogue: the catalogue's text, or catalogue_file: its path.
        keep_state: the registrations go to a file of the service's folder."""
        self.dir = tempfile.mkdtemp(prefix="service-", dir=desktop.root)
        self.port_file = os.path.join(self.dir, "port")
        self.ca = os.path.join(self.dir, "ca.pem")
        argv = [os.path.join(BIN, "vesk-alert-service"), "--port", "0", "--port-file", self.port_file,
                "--write-ca", self.ca]
        if catalogue is not None:
            path = os.path.join(self.dir, "catalogue.txt")
            with open(path, "w") as f:
                f.write(catalogue)
            argv += ["--catalogue", path]
        elif catalogue_file is not None:
            argv += ["--catalogue", catalogue_file]
        if keep_state:
            argv += ["--state", os.path.join(self.dir, "registrations.txt")]
        for fault in faults:
            argv += ["--fault", fault]
        self.log = open(os.path.join(self.dir, "service.log"), "w")
        self.proc = subprocess.Popen(argv, stdout=self.log, stderr=subprocess.STDOUT)
        wait_for(lambda: self.proc.poll() is not None or (os.path.exists(self.ca) and self._port()),
                 what="alert service")
        if self.proc.poll() is not None:
            raise RuntimeError("the alert service did not start")
        self.port = int(self._port())
        self.base = "https://127.0.0.1:%d" % self.port
        self.url = self.base
        self._context = ssl.create_default_context(cafile=self.ca)

    def _port(self):
        try:
            with open(self.port_file) as f:
                return f.read().strip()
        except FileNotFoundError:
            return ""

    def request(self, path, body=None):
        """A request to the service as a browser makes it: (status, text)."""
        data = body.encode() if isinstance(body, str) else body
        with urllib.request.urlopen(self.base + path, data=data, context=self._context, timeout=10) as answer:
            return answer.status, answer.read().decode()

    def admin(self, path, body=None):
        data = body.encode() if body is not None else None
        request = urllib.request.Request(self.base + "/admin/" + path, data=data)
        with urllib.request.urlopen(request, context=self._context, timeout=30) as answer:
            return answer.read().decode()

    def fault(self, spec):
        return self.admin("fault", spec)

    def push(self, catalogue_text):
        return self.admin("push", catalogue_text)

    def requests(self):
        """The request log, one list of columns (method, path, query, body,
        Content-Type, User-Agent) a request, values as sent."""
        return [line.split("\t") for line in self.admin("requests?values=1&limit=200").splitlines() if line]

    def count(self, action):
        """How many requests reached the service for this exchange."""
        def is_it(columns):
            if action == "installConfirm":
                return columns[1].rstrip("/").endswith("/vesk/confirm")
            if action == "landing":
                return columns[1].endswith("/vesk/landing")
            keys = "&".join(columns[2:4]).split("&")
            return "action=" + action in keys
        return len([c for c in self.requests() if len(c) >= 4 and is_it(c)])

    def registrations(self):
        return [line for line in self.admin("registrations").splitlines() if line and not line.startswith("#")]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class _Program:
    """What both kinds of client share: a program folder, a data folder,
    a stand-in xdg-open that records what it is asked to open, the trace
    file and the program's process."""

    def __init__(self, desktop, window_state, left, top, audible, release_ms, extra_env):
        self.desktop = desktop
        self.dir = tempfile.mkdtemp(prefix="client-", dir=desktop.root)
        self.program_dir = os.path.join(self.dir, "program")
        os.makedirs(self.program_dir)
        self.data_dir = os.path.join(desktop.env["XDG_DATA_HOME"], "Larkmoor Zerazori", "Vesk")
        os.makedirs(self.data_dir, exist_ok=True)
        dat = os.path.join(self.data_dir, "Vesk.dat")
        # No window state: the program's first start, without Vesk.dat.
        if window_state is not None and not os.path.exists(dat):
            settings = ["[Settings]", "Main Window State=%s" % window_state]
            if left is not None:
                settings.append("Main Window Left=%d" % left)
            if top is not None:
                settings.append("Main Window Top=%d" % top)
            if audible is not None:
                settings.append("Audible Notification=%s" % ("TRUE" if audible else "FALSE"))
            with open(dat, "w") as f:
                f.write("\n".join(settings) + "\n")
        bindir = os.path.join(self.dir, "bin")
        os.makedirs(bindir)
        opener = os.path.join(bindir, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % os.path.join(self.dir, "opened.txt"))
        os.chmod(opener, 0o755)
        self.env = dict(desktop.env)
        self.env.update({"VESK_PROGRAM_DIR": self.program_dir,
                         "VESK_CLIENT_TRACE": os.path.join(self.dir, "trace.txt"),
                         "PATH": bindir + ":" + os.environ["PATH"],
                         "QT_QPA_PLATFORM": "xcb"})
        if release_ms is not None:
            self.env["VESK_BROWSER_RELEASE_MS"] = str(release_ms)
        self.env.update(extra_env or {})
        self.proc = None
        self.log = None
        # Command-line arguments of the program.
        self.args = []

    def launch(self):
        """Starts the program (again, after it ended)."""
        if self.log is not None:
            self.log.close()
        self.started = time.time()
        self.log = open(os.path.join(self.dir, "stderr.txt"), "a")
        self.proc = subprocess.Popen([self.program] + self.args, env=self.env, stdout=self.log,
                                     stderr=self.log, **self.desktop._as_user({}))

    def _read(self, name):
        try:
            with open(os.path.join(self.dir, name)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def trace(self):
        return [l for l in self._read("trace.txt").splitlines() if l]

    def opened(self):
        return [l for l in self._read("opened.txt").splitlines() if l]

    def settings(self):
        return self._read_data("Vesk.dat")

    def change_settings(self, **values):
        """Sets values of Vesk.dat's [Settings] section while the program is
        not running: change_settings(Main_Window_State="HIDDEN")."""
        lines = self.settings().splitlines()
        start = lines.index("[Settings]") + 1
        for key, value in values.items():
            key = key.replace("_", " ")
            lines = [l for l in lines if not l.startswith(key + "=")]
            lines.insert(start, "%s=%s" % (key, value))
        with open(os.path.join(self.data_dir, "Vesk.dat"), "w") as f:
            f.write("\n".join(lines) + "\n")

    def engine_log(self):
        try:
            return self._read_data("Vesk.log")
        except FileNotFoundError:
            return ""

    def _read_data(self, name):
        with open(os.path.join(self.data_dir, name), errors="replace") as f:
            return f.read()

    def states(self):
        return [l for l in self.trace() if l.startswith("state ")]

    def last_state(self):
        states = self.states()
        return states[-1] if states else ""

    def wait_state(self, handler, timeout=30):
        return wait_for(lambda: handler + " " in self.last_state() + " " and self.last_state(), timeout,
                        what="state " + handler + " (last: " + self.last_state() + ")")

    def wait_passed(self, handler, since=0, timeout=60):
        """Waits until a state line of handler follows the first since state
        lines (later states may already have followed it); that line."""
        def find():
            return next((l for l in self.states()[since:] if l.split()[1] == handler), None)
        return wait_for(find, timeout, what="state " + handler + " (last: " + self.last_state() + ")")

    def wait_trace(self, prefix, count=1, timeout=30):
        """Waits until the trace holds count lines starting with prefix."""
        return wait_for(lambda: len([l for l in self.trace() if l.startswith(prefix)]) >= count, timeout,
                        what="%d trace lines %r" % (count, prefix))

    def mark(self):
        """Where the trace stands now, for wait_page_loaded."""
        return len(self.trace())

    def wait_page_loaded(self, mark, timeout=60):
        """Waits until the view has finished loading a page after mark."""
        return wait_for(lambda: "page loaded ok=1" in self.trace()[mark:], timeout, what="a page loaded")

    def wait_page_after(self, prefix, timeout=60):
        """Waits until the view has finished loading a page after the last
        trace line that starts with prefix."""
        def find():
            lines = self.trace()
            marks = [i for i, l in enumerate(lines) if l.startswith(prefix)]
            return bool(marks) and "page loaded ok=1" in lines[marks[-1]:]
        return wait_for(find, timeout, what="a page loaded after " + prefix)

    def count_trace(self, prefix):
        return len([l for l in self.trace() if l.startswith(prefix)])

    def main_window(self, timeout=60):
        # The title starts so in every language.
        return wait_for(lambda: self.desktop.window_ids("--name", "^VESK! - "), timeout,
                        what="main window")[0]

    def tray_icon_window(self, timeout=30):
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

    def windows(self):
        """The program's own visible windows: not those of its browser
        helper (class VeskBrowserHost), which come and go with the page."""
        return set(self.desktop.window_ids("--class", "Vesk")) - \
            set(self.desktop.window_ids("--class", "VeskBrowserHost"))

    def open_menu(self, key=None):
        """Opens the tray menu with a right click (or, with a key, the
        window's menu from the keyboard); the menu's trace line."""
        if key is None:
            icon = self.tray_icon_window()
            x, y, w, h = self.geometry(icon)
            self.desktop.move_pointer(x + w // 2, y + h // 2)
        before = self.count_trace("menu ")
        windows = self.windows()
        if key is None:
            self.desktop.xdotool("click", 3)
        else:
            self.desktop.xdotool("key", "--clearmodifiers", key)
        wait_for(lambda: self.count_trace("menu ") > before, what="menu")
        # The menu is a window of its own; keys go to it once it is mapped.
        self._menu = wait_for(lambda: self.windows() - windows,
                              what="menu window")
        time.sleep(0.3)
        return [l for l in self.trace() if l.startswith("menu ")][before]

    def close_menu(self):
        self.desktop.xdotool("key", "Escape")
        wait_for(lambda: not (self._menu & self.windows()), what="menu closed")

    def choose(self, *keys):
        """Picks a menu item by keys and waits until the menu is gone."""
        self.desktop.xdotool("key", "--delay", 150, *keys)
        wait_for(lambda: not (self._menu & self.windows()), what="menu closed")

    def click_window(self, window, dx, dy, button=1):
        x, y, _, _ = self.geometry(window)
        self.desktop.move_pointer(x + dx, y + dy)
        self.desktop.xdotool("click", button)

    def focus_page(self, window, dx=200, dy=300):
        """Activates the window and clicks on an empty part of its page,
        which gives the view the keyboard."""
        self.desktop.xdotool("windowactivate", "--sync", window)
        self.click_window(window, dx, dy)
        time.sleep(0.3)

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.log is not None:
            self.log.close()
            self.log = None


class Client(_Program):
    """The program with the driven engine (VeskDriven) on a Desktop."""

    def __init__(self, desktop, program="VeskDriven", window_state="VISIBLE", left=None, top=None,
                 release_ms=None, extra_env=None, args=None, service=None):
        """service: a Service that Vesk.ini names, with its certificate
        trusted (the engine stays the driven one)."""
        super().__init__(desktop, window_state, left, top, None, release_ms, extra_env)
        self.args = list(args or [])
        shutil.copytree(os.path.join(BIN, "Images"), os.path.join(self.program_dir, "Images"))
        shutil.copytree(os.path.join(BIN, "hlp"), os.path.join(self.program_dir, "hlp"))
        shutil.copytree(os.path.join(BIN, "lang"), os.path.join(self.program_dir, "lang"))
        base = service.base if service is not None else "https://127.0.0.1:1"
        with open(os.path.join(self.program_dir, "Vesk.ini"), "w") as f:
            f.write("[Configuration]\nMessage URL=%s/vesk/service\nRegistration URL=%s/vesk/register\n"
                    % (base, base))
            if service is not None:
                f.write("CA Bundle=%s\n" % service.ca)
        self.fifo = os.path.join(self.dir, "control")
        os.mkfifo(self.fifo)
        self.env.update({"VESK_FAKE_ENGINE_CONTROL": self.fifo,
                         "VESK_FAKE_ENGINE_LOG": os.path.join(self.dir, "engine.log")})
        self.program = os.path.join(BIN, program)
        self._control = None
        self.launch()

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

    def engine_calls(self):
        return [l for l in self._read("engine.log").splitlines() if l]

    def stop(self):
        super().stop()
        if self._control is not None:
            try:
                self._control.close()
            except OSError:
                pass
            self._control = None


class RealClient(_Program):
    """The real program Vesk with the real engine, pointed at a Service.
    Its program folder links the built program, libraries, images and
    manual, beside a Vesk.ini that names the service and trusts its
    certificate."""

    def __init__(self, desktop, service, window_state="VISIBLE", left=None, top=None, audible=None,
                 release_ms=None, extra_env=None, start=True):
        super().__init__(desktop, window_state, left, top, audible, release_ms, extra_env)
        for name in ["Vesk", "VeskBrowserHost", "Images", "hlp", "lang"] + \
                [n for n in os.listdir(BIN) if n.startswith("libVeskLib.so")]:
            os.symlink(os.path.join(os.path.abspath(BIN), name), os.path.join(self.program_dir, name))
        with open(os.path.join(self.program_dir, "Vesk.ini"), "w") as f:
            f.write("[Configuration]\nMessage URL=%s/vesk/service\nRegistration URL=%s/vesk/register\n"
                    "CA Bundle=%s\n" % (service.base, service.base, service.ca))
        self.service = service
        self.program = os.path.join(self.program_dir, "Vesk")
        if start:
            self.launch()

    def exit_from_menu(self, timeout=60):
        """Chooses Exit in the tray menu and waits for the program to end."""
        self.open_menu()
        self.desktop.xdotool("key", "x")
        return self.proc.wait(timeout)

    def restart(self, timeout=60):
        """Ends the program through its menu and starts it again."""
        self.exit_from_menu(timeout)
        self.launch()


class RunningDesktop(Desktop):
    """The desktop that another process started (desktop_cli.py start), found
    through the environment it handed out (DISPLAY): window look-ups, input
    and pictures. close() leaves it running."""

    def __init__(self, env=None):
        self.env = dict(os.environ if env is None else env)
        self.display = self.env["DISPLAY"]
        self.root = None
        self.procs = []

    def close(self):
        pass


class RunningProgram(_Program):
    """A client that something else started on a desktop (a script, as
    another user), seen through the trace it writes to DIR/trace.txt (its
    VESK_CLIENT_TRACE): its windows, its tray icon and menu, and its page's
    progress. stop() leaves it running."""

    def __init__(self, desktop, trace_dir):
        self.desktop = desktop
        self.dir = trace_dir
        self.proc = None
        self.log = None
        self.args = []
