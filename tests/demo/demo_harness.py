"""The real program against the reference alert service, on a desktop of the
client's GUI harness (Xvfb, a session bus, trayer): the service on a free
loopback port with a catalogue of the test's choosing, and the program in a
program folder of copies, so that the library finds that folder itself (no
VESK_PROGRAM_DIR). The test reads what the client did from its trace, the
links it opened from a stand-in for xdg-open, and the page it shows through
the web engine's debugging port."""

import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "client", "gui"))

import harness  # noqa: E402  (the client's GUI harness: Desktop, wait_for)
import devtools  # noqa: E402

BIN = os.environ.get("VESK_BIN_DIR", os.path.join(HERE, "../../build/debug/bin"))
wait_for = harness.wait_for
Desktop = harness.Desktop


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Service:
    """vesk-alert-service with its administration requests."""

    def __init__(self, root, catalogue):
        self.dir = tempfile.mkdtemp(prefix="service-", dir=root)
        self.port_file = os.path.join(self.dir, "port")
        self.ca = os.path.join(self.dir, "ca.pem")
        self.log = open(os.path.join(self.dir, "service.log"), "w")
        self.proc = subprocess.Popen(
            [os.path.join(BIN, "vesk-alert-service"), "--port-file", self.port_file, "--write-ca", self.ca,
             "--catalogue", catalogue, "--state", os.path.join(self.dir, "registrations.txt")],
            stdout=self.log, stderr=subprocess.STDOUT)
        wait_for(lambda: os.path.exists(self.port_file) and os.path.getsize(self.port_file) > 0, 20,
                 what="the alert service")
        with open(self.port_file) as f:
            self.port = int(f.read().strip())
        self.url = "https://127.0.0.1:%d" % self.port
        self.context = ssl.create_default_context(cafile=self.ca)

    def request(self, path, body=None):
        data = body.encode() if isinstance(body, str) else body
        with urllib.request.urlopen(self.url + path, data=data, context=self.context, timeout=10) as answer:
            return answer.status, answer.read().decode()

    def admin(self, path, body=None):
        status, text = self.request("/admin/" + path, body)
        assert status == 200, (path, status, text)
        return text

    def registrations(self):
        return [l.split("\t") for l in self.admin("registrations").splitlines() if l]

    def requests(self):
        return [l.split("\t") for l in self.admin("requests?values=1").splitlines() if l]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.log.close()


class Program:
    """A program folder for one service, and the program started from it."""

    def __init__(self, desktop, service):
        self.desktop = desktop
        self.dir = tempfile.mkdtemp(prefix="vesk-", dir=desktop.root)
        self.folder = os.path.join(self.dir, "program")
        os.makedirs(self.folder)
        for name in os.listdir(BIN):
            if name in ("Vesk", "libVeskBrowser.so", "VeskBrowserHost") or name.startswith("libVeskLib.so"):
                shutil.copy2(os.path.join(BIN, name), self.folder, follow_symlinks=False)
        for name in ("Images", "hlp"):
            os.symlink(os.path.join(os.path.abspath(BIN), name), os.path.join(self.folder, name))
        shutil.copy(service.ca, os.path.join(self.folder, "ca.pem"))
        with open(os.path.join(self.folder, "Vesk.ini"), "w") as f:
            f.write("[Configuration]\nMessage URL=%s/vesk/service\nRegistration URL=%s/vesk/register\n"
                    "CA Bundle=ca.pem\n" % (service.url, service.url))
        self.data = os.path.join(desktop.env["XDG_DATA_HOME"], "Larkmoor Zerazori", "Vesk")
        bindir = os.path.join(self.dir, "bin")
        os.makedirs(bindir)
        opener = os.path.join(bindir, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % os.path.join(self.dir, "opened.txt"))
        os.chmod(opener, 0o755)
        self.proc = None
        self.output = None
        self.debug_port = None

    def start(self):
        assert self.proc is None or self.proc.poll() is not None
        self.debug_port = free_port()
        env = dict(self.desktop.env)
        env.pop("VESK_PROGRAM_DIR", None)
        env.update({"VESK_CLIENT_TRACE": os.path.join(self.dir, "trace.txt"),
                    "QTWEBENGINE_REMOTE_DEBUGGING": "127.0.0.1:%d" % self.debug_port,
                    "PATH": os.path.join(self.dir, "bin") + ":" + os.environ["PATH"],
                    "QT_QPA_PLATFORM": "xcb"})
        if self.output is not None:
            self.output.close()
        self.output = open(os.path.join(self.dir, "stderr.txt"), "a")
        self.proc = subprocess.Popen([os.path.join(self.folder, "Vesk")], env=env, stdout=self.output,
                                     stderr=self.output)

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.output is not None:
            self.output.close()
            self.output = None

    def _read(self, path):
        try:
            with open(path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def trace(self):
        return self._read(os.path.join(self.dir, "trace.txt")).splitlines()

    def opened(self):
        return self._read(os.path.join(self.dir, "opened.txt")).splitlines()

    def data_file(self, name):
        return self._read(os.path.join(self.data, name))

    def wait_trace(self, text, after=0, timeout=30):
        """The first trace line from index `after` on that holds `text`."""
        return wait_for(lambda: next((l for l in self.trace()[after:] if text in l), None), timeout,
                        what="trace line with " + text)

    def main_window(self, timeout=30):
        return wait_for(lambda: self.desktop.window_ids("--name", "^VESK! - Live Updates"), timeout,
                        what="main window")[0]

    def geometry(self, window):
        out = self.desktop.xdotool("getwindowgeometry", "--shell", window)
        values = dict(l.split("=") for l in out.split() if "=" in l)
        return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def tray_icon(self, timeout=15):
        def find():
            for w in self.desktop.window_ids("--class", "Vesk"):
                _, _, width, height = self.geometry(w)
                if 4 < width <= 64 and 4 < height <= 64:
                    return w
            return None
        return wait_for(find, timeout, what="tray icon")

    def open_tray_menu(self):
        """Right-clicks the tray icon; returns the menu's trace line."""
        x, y, w, h = self.geometry(self.tray_icon())
        before = len(self.trace())
        self.desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
        self.desktop.xdotool("click", 3)
        line = self.wait_trace("menu ", after=before, timeout=10)
        time.sleep(0.5)
        return line

    def choose_from_menu(self, ups):
        """Picks the item `ups` places above the menu's end (Exit is 1)."""
        self.desktop.xdotool("key", "--delay", 150, *(["Up"] * ups), "Return")

    def page_text(self):
        try:
            return devtools.page_text(self.debug_port) or ""
        except OSError:
            return ""

    def page_html(self):
        try:
            return devtools.page_html(self.debug_port) or ""
        except OSError:
            return ""

    def page_title(self):
        try:
            shown = devtools.pages(self.debug_port)
        except OSError:
            return ""
        return shown[0].get("title", "") if shown else ""

    def wait_page(self, predicate, timeout, what):
        return wait_for(lambda: predicate(self.page_text()), timeout, step=0.5, what=what)

    def sign_up(self, first, last, email, airport, flyer):
        """Types the sign-up form in as a customer would and submits it."""
        window = self.main_window()
        x, y, _, _ = self.geometry(window)
        self.desktop.xdotool("mousemove", "--sync", x + 200, y + 230)
        self.desktop.xdotool("click", 1)
        time.sleep(0.5)
        for value in (first, last, email, airport, flyer):
            self.desktop.xdotool("key", "--clearmodifiers", "Tab")
            time.sleep(0.2)
            self.desktop.xdotool("type", "--delay", 40, value)
        for key in ("Tab", "space", "Tab", "Return"):
            self.desktop.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.2)
