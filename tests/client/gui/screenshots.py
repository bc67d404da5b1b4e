"""Saves PNGs of the real program against the reference alert service, on a
desktop of the GUI harness (Xvfb, a session bus, trayer, dunst), as one
customer's path: the first start, the sign-up, the headlines, the tray menu,
the same headlines minutes later, and a second installation whose service
has nothing to show. Only the pictures asked for are taken, and only the
steps they need are made.

  python3 screenshots.py [--bin DIR] [--catalogue FILE] OUT [SHOT[=NAME] ...]

SHOT is one of the names below; the picture is OUT/NAME.png (NAME defaults
to SHOT). Without SHOTs: every shot but follow-up, which waits minutes.
--bin: the built programs (default $VESK_BIN_DIR, else build/debug/bin);
--catalogue: the service's catalogue file (default: headlines that hold
still for a day)."""

import argparse
import os
import shutil
import sys
import time

import enrollment
import harness

SHOTS = {
    "communication-error": "the first start's failed request for the sign-up form",
    "signup-form": "the sign-up form",
    "signup-filled": "the sign-up form, filled in",
    "registering": "the form sent, its confirmation under way",
    "headlines": "the first headlines",
    "desktop": "the screen: the window, the tray icon and the notification",
    "tray-menu": "the screen with the tray menu open",
    "follow-up": "the window about four minutes after the sign-up",
    "empty": "a new installation whose service has no headlines",
}
DEFAULT = [name for name in SHOTS if name != "follow-up"]

FAIL_ONCE = "mode=http-status&code=500&action=installForm&times=1"
HOLD_CONFIRMATION = "mode=stalled-body&seconds=8&action=installConfirm&times=1"
CUSTOMER = ("Ann", "Lee", "ann.lee@example.com", "BOS", "12345678")
# The demo catalogue's first headlines expire from two and a half minutes
# after the sign-up on; the client refreshes its page every minute.
FOLLOW_UP_AFTER = 200
REFRESH = 70
# The browser helper paints a page a moment after it reported it loaded.
PAINTED = 1.0
# Of the whole screen, the part that holds the window, the tray with its
# menu and the notification.
SCREEN_PART = "1024x460+0+0"


class Shooter:
    def __init__(self, out, wanted, catalogue):
        self.out = out
        self.wanted = wanted
        self.catalogue = catalogue
        self.desktop = harness.Desktop(tray=True, notifications=True)
        self.service = self.client = None

    def wants(self, *names):
        return any(name in self.wanted for name in names)

    def shot(self, name, window="root"):
        if name not in self.wanted:
            return
        if window != "root":
            time.sleep(PAINTED)
        path = os.path.join(self.out, self.wanted[name] + ".png")
        self.desktop.screenshot(path, window, SCREEN_PART if window == "root" else None)
        print("wrote %s (%s)" % (path, SHOTS[name]))

    def start(self, catalogue_text=None, faults=()):
        if catalogue_text is None and self.catalogue is not None:
            self.service = harness.Service(self.desktop, catalogue_file=self.catalogue, faults=faults)
        else:
            text = enrollment.CATALOGUE if catalogue_text is None else catalogue_text
            self.service = harness.Service(self.desktop, catalogue=text, faults=faults)
        self.client = harness.RealClient(self.desktop, self.service, window_state="VISIBLE")
        return self.client.main_window()

    def stop(self):
        if self.client is not None:
            self.client.stop()
        if self.service is not None:
            self.service.stop()
        self.client = self.service = None

    def first_installation(self):
        """The sign-up and what follows it."""
        window = self.start(faults=[FAIL_ONCE] if self.wants("communication-error") else [])
        client = self.client
        if self.wants("communication-error"):
            client.wait_page_after("state CMainWindow::OnSetRequestRegisterFormCommError")
            self.shot("communication-error", window)
            enrollment.focus_page(client, window)
            enrollment.keys(self.desktop, "Tab", "Return")
        client.wait_page_after("state CMainWindow::OnSetRegisterFormReady")
        self.shot("signup-form", window)
        enrollment.fill_in(client, window, *CUSTOMER)
        self.shot("signup-filled", window)
        if self.wants("registering"):
            self.service.fault(HOLD_CONFIRMATION)
        enrollment.send(client)
        if self.wants("registering"):
            client.wait_page_after("state CMainWindow::OnSetRegisterFormSent")
            self.shot("registering", window)
        client.wait_passed("CMainWindow::OnSetNewMessageState")
        enrolled = time.time()
        client.wait_page_after("headlines new=1")
        self.shot("headlines", window)
        self.shot("desktop")
        for address in client.opened()[:1]:
            print("the welcome page the program opened: " + address)
        if self.wants("tray-menu"):
            client.open_menu()
            self.shot("tray-menu")
            client.close_menu()
        if self.wants("follow-up"):
            print("waiting about four minutes for the follow-up texts of expired headlines")
            time.sleep(max(0.0, enrolled + FOLLOW_UP_AFTER - time.time()))
            try:
                client.wait_page_loaded(client.mark(), timeout=REFRESH)
            except AssertionError:
                print("no new page within %d s; the picture shows the page as it is" % REFRESH)
            self.shot("follow-up", window)
        client.exit_from_menu()
        self.stop()

    def empty_installation(self):
        """A new installation whose service has nothing to show: signed up,
        its page says it checks for headlines until the set changes; the
        next start shows the empty set's page."""
        data = os.path.join(self.desktop.env["XDG_DATA_HOME"], "Larkmoor Zerazori", "Vesk")
        shutil.rmtree(data, ignore_errors=True)
        window = self.start(catalogue_text="")
        enrollment.sign_up(self.client, window)
        self.client.wait_passed("CMainWindow::OnSetNormalState")
        self.client.exit_from_menu()
        self.client.launch()
        window = self.client.main_window()
        self.client.wait_page_after("headlines new=0")
        self.shot("empty", window)
        self.client.exit_from_menu()
        self.stop()

    def run(self):
        try:
            if self.wants(*(name for name in SHOTS if name != "empty")):
                self.first_installation()
            if self.wants("empty"):
                self.empty_installation()
        finally:
            self.stop()
            self.desktop.close()


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="shots:\n" + "\n".join("  %-20s %s" % s for s in SHOTS.items()))
    parser.add_argument("--bin", default=harness.BIN, help="the built programs")
    parser.add_argument("--catalogue", help="the service's catalogue file")
    parser.add_argument("out", help="the folder for the pictures")
    parser.add_argument("shots", nargs="*", metavar="SHOT[=NAME]")
    args = parser.parse_args(argv)
    wanted = {}
    for spec in args.shots or DEFAULT:
        name, _, file_name = spec.partition("=")
        if name not in SHOTS:
            parser.error("no shot %r; there are: %s" % (name, ", ".join(SHOTS)))
        wanted[name] = file_name or name
    return args, wanted


def main(argv):
    args, wanted = parse(argv)
    harness.BIN = os.path.abspath(args.bin)
    catalogue = os.path.abspath(args.catalogue) if args.catalogue else None
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    Shooter(out, wanted, catalogue).run()
    print("screenshots in " + out)


if __name__ == "__main__":
    main(sys.argv[1:])
