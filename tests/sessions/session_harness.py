"""Real desktop sessions for the demo path: a Wayland compositor with
XWayland and a tray host, each started once for the whole path.

  weston   weston's headless backend with XWayland (it runs as root), the
           trayer tray host on its X display
  sway     sway's headless backend with XWayland and swaybar, whose tray is
           a StatusNotifierWatcher and host; sway refuses to run as root, so
           when the suite runs as root the session, its bus and the program
           run as a throwaway user that the test makes and removes
  kwin     kwin_wayland's virtual backend with XWayland and a stand-in
           StatusNotifierWatcher (Plasma's lives in the workspace's daemon)
  xvfb     the GUI harness's Xvfb with trayer, for comparison

The program is started as a desktop session starts it: WAYLAND_DISPLAY,
DISPLAY and XDG_SESSION_TYPE=wayland set, no QT_QPA_PLATFORM."""

import ctypes
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "demo"))
sys.path.insert(0, os.path.join(HERE, "..", "client", "gui"))

import demo_harness as dh  # noqa: E402
import desktop_tools  # noqa: E402
import harness  # noqa: E402

SYSTEM_PYTHON = desktop_tools.SYSTEM_PYTHON
USER = "vesk-session"
wait_for = harness.wait_for


# Lets one more local user connect to the display (xhost +si:localuser:NAME).
_ALLOW_USER = """
import ctypes, sys
class Interpreted(ctypes.Structure):
    _fields_ = [("typelength", ctypes.c_int), ("valuelength", ctypes.c_int),
                ("type", ctypes.c_char_p), ("value", ctypes.c_char_p)]
class Host(ctypes.Structure):
    _fields_ = [("family", ctypes.c_int), ("length", ctypes.c_int), ("address", ctypes.c_void_p)]
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XAddHost.argtypes = [ctypes.c_void_p, ctypes.POINTER(Host)]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
name = sys.argv[1].encode()
si = Interpreted(9, len(name), b"localuser", name)
host = Host(5, ctypes.sizeof(si), ctypes.cast(ctypes.pointer(si), ctypes.c_void_p))
x.XAddHost(d, ctypes.byref(host))
x.XSync(d, 0)
"""


class _XButtonEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("button", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("xbutton", _XButtonEvent), ("pad", ctypes.c_long * 24)]


class _User:
    """The throwaway user sway runs as when the suite runs as root."""

    def __init__(self):
        self.made = False
        try:
            pwd.getpwnam(USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", USER],
                           check=True)
            self.made = True
        entry = pwd.getpwnam(USER)
        self.uid, self.gid = entry.pw_uid, entry.pw_gid

    def remove(self):
        if self.made:
            subprocess.run(["userdel", USER], check=False)


class Session(harness.Desktop):
    """A compositor with XWayland, a session bus, a tray host and a stand-in
    notification service, in a throwaway HOME and XDG tree."""

    def __init__(self, kind):
        self.kind = kind
        self.root = tempfile.mkdtemp(prefix="vesk-session-")
        os.chmod(self.root, 0o755)
        self.procs = []
        self.user = None
        self.bus_pid = None
        try:
            self._begin(kind)
        except BaseException:
            self.close()
            raise

    def _begin(self, kind):
        self.user = _User() if kind == "sway" and os.geteuid() == 0 else None
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("WAYLAND", "XDG_", "QT_"))}
        self.env.pop("DISPLAY", None)
        self._private_home()
        self.give_away(self.root)
        self._start_bus()
        self.notifications = os.path.join(self.root, "notifications.jsonl")
        self.notifier = self._start([SYSTEM_PYTHON, os.path.join(HERE, "..", "client", "gui",
                                                                 "fake_notifications.py"), self.notifications],
                                    stdin=subprocess.PIPE)
        getattr(self, "_start_" + kind)()
        self.display = self.env["DISPLAY"]

    # --- processes -------------------------------------------------------
    def _as_user(self, kw):
        if self.user is not None:
            kw.update(user=self.user.uid, group=self.user.gid, extra_groups=[])
        return kw

    def give_away(self, path):
        """Hands what the test made to the session's user."""
        if self.user is None:
            return
        for top, dirs, files in os.walk(path):
            for name in [top] + [os.path.join(top, n) for n in dirs + files]:
                os.lchown(name, self.user.uid, self.user.gid)

    def _log(self, name):
        return open(os.path.join(self.root, name + ".log"), "w")

    def _read_display(self, path, proc, what):
        wait_for(lambda: (os.path.exists(path) and open(path).read().strip()) or proc.poll() is not None,
                 timeout=60, what=what)
        if proc.poll() is not None:
            raise RuntimeError("%s ended with %s" % (what, proc.returncode))
        return open(path).read().split()

    def _x_reachable(self):
        wait_for(lambda: self.run(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0,
                 timeout=30, what="XWayland on " + self.env["DISPLAY"])
        if self.user is not None:
            # The test itself looks at the display and types into it.
            self.run([SYSTEM_PYTHON, "-c", _ALLOW_USER, pwd.getpwuid(os.geteuid()).pw_name], check=True)

    # --- sessions --------------------------------------------------------
    def _start_xvfb(self):
        self.env["DISPLAY"] = self._start_xvfb_display()
        self.start_tray()

    def _start_xvfb_display(self):
        return super()._start_xvfb("1024x768x24")

    def _start_weston(self):
        socket = "wayland-vesk-%d" % os.getpid()
        log_name = os.path.join(self.root, "weston.log")
        self.compositor = self._start(["weston", "--backend=headless-backend.so", "--xwayland",
                                       "--socket=" + socket, "--width=1024", "--height=768", "--idle-time=0",
                                       "--log=" + log_name])

        def display():
            try:
                with open(log_name) as f:
                    lines = [l for l in f if "xserver listening on display" in l]
            except FileNotFoundError:
                return None
            return lines[0].split()[-1] if lines else self.compositor.poll() is not None and "-"
        number = wait_for(display, timeout=60, what="weston's XWayland")
        if number == "-":
            raise RuntimeError("weston ended with %s" % self.compositor.returncode)
        self.env.update({"WAYLAND_DISPLAY": socket, "DISPLAY": number, "XDG_SESSION_TYPE": "wayland"})
        self._x_reachable()
        self.start_tray()

    def _start_sway(self):
        found = os.path.join(self.root, "displays")
        config = os.path.join(self.root, "sway.config")
        with open(config, "w") as f:
            f.write("xwayland enable\noutput * resolution 1024x768\n"
                    "exec sh -c 'echo $WAYLAND_DISPLAY $DISPLAY > %s'\n"
                    "bar {\n  position top\n  tray_output *\n}\n" % found)
        self.give_away(self.root)
        env = dict(self.env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        self.compositor = self._start(["sway", "-c", config], env=env, stdout=self._log("sway"),
                                      stderr=subprocess.STDOUT)
        wayland, display = self._read_display(found, self.compositor, "sway")
        self.env.update({"WAYLAND_DISPLAY": wayland, "DISPLAY": display, "XDG_SESSION_TYPE": "wayland",
                         "XDG_CURRENT_DESKTOP": "sway"})
        self._x_reachable()
        wait_for(lambda: self.watched_items() is not None, timeout=30, what="swaybar's watcher")

    def _start_kwin(self):
        # kwin_wayland carries a file capability that a container may not
        # grant on exec; a copy without it runs the same.
        kwin = os.path.join(self.root, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        found = os.path.join(self.root, "displays")
        socket = "wayland-vesk-%d" % os.getpid()
        self.compositor = self._start([kwin, "--virtual", "--xwayland", "--socket", socket, "--width", "1024",
                                       "--height", "768", "--no-lockscreen", "--no-global-shortcuts",
                                       "sh -c 'echo $WAYLAND_DISPLAY $DISPLAY > %s'" % found],
                                      env=dict(self.env, KWIN_COMPOSE="Q"), stdout=self._log("kwin"),
                                      stderr=subprocess.STDOUT)
        wayland, display = self._read_display(found, self.compositor, "kwin_wayland")
        self.env.update({"WAYLAND_DISPLAY": wayland, "DISPLAY": display, "XDG_SESSION_TYPE": "wayland",
                         "XDG_CURRENT_DESKTOP": "KDE"})
        self._x_reachable()
        self.watcher = desktop_tools.StatusWatcher(self, os.path.join(self.root, "watcher.jsonl"))

    def click(self, window, x, y, width, height, button):
        """A click in the middle of the window, sent to it as the X server
        sends a real one. XWayland moves its pointer only for the
        compositor's own pointer, which a headless session has not, so the
        XTEST clicks of xdotool go nowhere; keys do arrive."""
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise RuntimeError("cannot open display " + self.env["DISPLAY"])
        try:
            for kind, mask in ((4, 1 << 2), (5, 1 << 3)):  # ButtonPress, ButtonRelease
                event = _XEvent()
                b = event.xbutton
                b.type, b.window, b.root, b.same_screen = kind, window, x11.XDefaultRootWindow(display), 1
                b.x, b.y, b.x_root, b.y_root = width // 2, height // 2, x + width // 2, y + height // 2
                b.button = button
                b.state = 0 if kind == 4 else 1 << (7 + button)
                x11.XSendEvent(display, window, 1, mask, ctypes.byref(event))
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)

    # --- the StatusNotifierItem side --------------------------------------
    def uses_xembed_tray(self):
        return self.kind in ("xvfb", "weston")

    def watched_items(self):
        """The items the session's StatusNotifierWatcher holds, or None
        while there is no watcher."""
        out = self.run(["gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher",
                        "--object-path", "/StatusNotifierWatcher", "--method",
                        "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher",
                        "RegisteredStatusNotifierItems"], capture_output=True, text=True)
        if out.returncode != 0:
            return None
        return [i for i in out.stdout.replace("(<[", "").replace("]>,)", "").replace("'", "").replace(
            "@as []", "").split(", ") if i.strip()]

    def item_call(self, item, method, *args):
        """Calls a method of a StatusNotifierItem as a host does."""
        service, _, path = item.strip().partition("/")
        return self.run(["gdbus", "call", "--session", "--dest", service, "--object-path", "/" + path,
                         "--method", "org.kde.StatusNotifierItem." + method] + [str(a) for a in args],
                        capture_output=True, text=True, timeout=20)

    def screenshot_session(self, path, windows):
        """The whole output where the compositor lets a client take it (grim
        on sway), else the X display, else (a rootless XWayland has no root
        window to take) each of the windows beside the other."""
        if self.kind == "sway" and shutil.which("grim"):
            shot = self.run(["grim", "-"], capture_output=True, timeout=30)
            if shot.returncode == 0:
                with open(path, "wb") as f:
                    f.write(shot.stdout)
                return
        if subprocess.run(["/usr/bin/import", "-window", "root", path], env=self.env,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return
        parts = []
        for i, window in enumerate(windows):
            part = "%s.%d.png" % (path, i)
            if subprocess.run(["/usr/bin/import", "-window", str(window), part], env=self.env,
                              stderr=subprocess.DEVNULL).returncode == 0:
                parts.append(part)
        if parts:
            subprocess.run(["convert"] + parts + ["-background", "gray", "-gravity", "north", "+append", path],
                           check=False)
        for part in parts:
            os.remove(part)

    def close(self):
        self._stop_processes(grace=10)
        self._stop_bus()
        if self.user is not None:
            # The user goes once the last of its processes has (the
            # compositor's XWayland and bar end with it, a moment later).
            for _ in range(50):
                if self.run(["pgrep", "-u", USER], stdout=subprocess.DEVNULL).returncode != 0:
                    break
                time.sleep(0.1)
            self.user.remove()
        shutil.rmtree(self.root, ignore_errors=True)


class Program(dh.Program):
    """The real program in a program folder of copies, started as the
    session's user."""

    def __init__(self, session, service):
        super().__init__(session, service)
        # As a desktop session starts it: the toolkit chooses its platform.
        self.env.pop("QT_QPA_PLATFORM", None)
        session.give_away(session.root)

    def second_start(self, timeout=30):
        """Starts the program again while it runs; its exit status."""
        return subprocess.run([self.program], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout, **self.desktop._as_user({})).returncode

    def embedded(self, window):
        """Whether the browser helper's window lies inside the window."""
        helpers = self.desktop.xdotool("search", "--class", "VeskBrowserHost").split()
        for helper in helpers:
            current = helper
            for _ in range(10):
                tree = subprocess.run(["xwininfo", "-children", "-id", current], env=self.desktop.env,
                                      capture_output=True, text=True).stdout
                parent = [l for l in tree.splitlines() if "Parent window id:" in l]
                if not parent:
                    break
                current = parent[0].split(":")[1].split()[0]
                if int(current, 16) == window:
                    return True
        return False
