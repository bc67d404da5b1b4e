"""The real program against the reference alert service, on a desktop of the
client's GUI harness (Xvfb, a session bus, trayer): the service on a free
loopback port with a catalogue of the test's choosing, and the program in a
program folder of copies, so that the library finds that folder itself (no
VESK_PROGRAM_DIR). The test reads what the client did from its trace, the
links it opened from a stand-in for xdg-open, and the page it shows through
the web engine's debugging port."""

import os
import shutil
import socket
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "client", "gui"))

import enrollment  # noqa: E402
import harness  # noqa: E402  (the client's GUI harness)
import devtools  # noqa: E402

BIN = harness.BIN
wait_for = harness.wait_for
Desktop = harness.Desktop


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def Service(desktop, catalogue):
    """The reference alert service with the catalogue file, keeping its
    registrations in a file of its own folder; with
    VESK_ALERT_SERVICE_DATABASE set, in that database instead (the service
    reads the variable, and VESK_ALERT_SERVICE_SCHEMA, itself)."""
    on_database = bool(os.environ.get("VESK_ALERT_SERVICE_DATABASE"))
    return harness.Service(desktop, catalogue_file=catalogue, keep_state=not on_database)


class Program(harness._Program):
    """The program's first start in a program folder of copies, for one
    service (the CA beside Vesk.ini), started with the web engine's
    debugging port open."""

    def __init__(self, desktop, service):
        super().__init__(desktop, None, None, None, None, None, None)
        self.folder = self.program_dir
        for name in os.listdir(BIN):
            if name in ("Vesk", "VeskBrowserHost") or name.startswith("libVeskLib.so"):
                shutil.copy2(os.path.join(BIN, name), self.folder, follow_symlinks=False)
        for name in ("Images", "hlp"):
            os.symlink(os.path.join(os.path.abspath(BIN), name), os.path.join(self.folder, name))
        shutil.copy(service.ca, os.path.join(self.folder, "ca.pem"))
        with open(os.path.join(self.folder, "Vesk.ini"), "w") as f:
            f.write("[Configuration]\nMessage URL=%s/vesk/service\nRegistration URL=%s/vesk/register\n"
                    "CA Bundle=ca.pem\n" % (service.url, service.url))
        # The library finds the program folder itself.
        self.env.pop("VESK_PROGRAM_DIR", None)
        self.program = os.path.join(self.folder, "Vesk")
        self.debug_port = None

    def start(self):
        assert self.proc is None or self.proc.poll() is not None
        self.debug_port = free_port()
        self.env["QTWEBENGINE_REMOTE_DEBUGGING"] = "127.0.0.1:%d" % self.debug_port
        self.launch()

    def data_file(self, name):
        try:
            return self._read_data(name)
        except FileNotFoundError:
            return ""

    def wait_line(self, text, after=0, timeout=30):
        """The first trace line from index `after` on that holds `text`."""
        return wait_for(lambda: next((l for l in self.trace()[after:] if text in l), None), timeout,
                        what="trace line with " + text)

    def choose_from_menu(self, ups):
        """Picks the item `ups` places above the menu's end (Exit is 1)."""
        self.choose(*(["Up"] * ups), "Return")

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
        enrollment.sign_up(self, self.main_window(), first, last, email, airport, flyer)
