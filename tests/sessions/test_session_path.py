"""The demo path on a real desktop session (VESK_SESSION: weston, sway, kwin
or xvfb), the session started once for the whole path: the program starts,
its page is embedded in its window, its tray icon reaches the tray host,
the sign-up form is filled in by keyboard, the first headlines show with a
notification, a second start leaves one program running, and Exit from the
tray menu ends it cleanly. Pictures of each step go to VESK_SESSION_SHOTS."""

import json
import os
import time
import unittest

import session_harness as sh

import enrollment  # noqa: E402  (the client's GUI tests' sign-up helpers)

CATALOGUE = os.path.join(sh.HERE, "..", "demo", "catalogue.txt")
KIND = os.environ.get("VESK_SESSION", "weston")
SHOTS = os.environ.get("VESK_SESSION_SHOTS")

# From the end of the tray menu: Exit.
MENU_EXIT = 1


class SessionPathTest(unittest.TestCase):
    def setUp(self):
        self.session = sh.Session(KIND)
        self.service = sh.dh.Service(self.session, CATALOGUE)
        self.program = sh.Program(self.session, self.service)
        self.passed = False

    def tearDown(self):
        self.program.stop()
        self.service.stop()
        if not self.passed:
            for name in ("trace.txt", "stderr.txt"):
                print("--- %s\n%s" % (name, self.program._read(os.path.join(self.program.dir, name))[-6000:]))
            print("--- Vesk.log\n" + self.program.data_file("Vesk.log")[-3000:])
            for log in ("sway.log", "kwin.log", "weston.log"):
                path = os.path.join(self.session.root, log)
                if os.path.exists(path):
                    print("--- %s\n%s" % (log, open(path, errors="replace").read()[-3000:]))
        self.session.close()

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            windows = [self.window] + sorted(getattr(self.program, "_menu", set()) & self.program.windows())
            if self.session.uses_xembed_tray():
                windows += self.session.window_ids("--class", "trayer")
            self.session.screenshot_session(os.path.join(SHOTS, "%s-%s.png" % (KIND, name)), windows)

    def open_menu(self):
        """The tray menu as the session's host opens it: a right click on the
        XEmbed icon, or the item's ContextMenu call."""
        program, session = self.program, self.session
        before = program.count_trace("menu ")
        windows = program.windows()
        if session.uses_xembed_tray():
            icon = program.tray_icon_window()
            session.click(icon, *program.geometry(icon), 3)
        else:
            items = session.watched_items()
            answer = session.item_call(items[0], "ContextMenu", 900, 20)
            self.assertEqual(answer.returncode, 0, answer.stderr)
        sh.wait_for(lambda: program.count_trace("menu ") > before, what="menu")
        program._menu = sh.wait_for(lambda: program.windows() - windows, what="menu window")
        time.sleep(0.3)
        return [l for l in program.trace() if l.startswith("menu ")][before]

    def notifications(self):
        try:
            with open(self.session.notifications) as f:
                return [json.loads(l) for l in f.read().splitlines()]
        except (FileNotFoundError, ValueError):
            return []

    def sign_up_by_keyboard(self, *values):
        """Tab from the window's own controls into the page, which puts the
        keyboard on the form's first field; the fields in order, the consent
        box, the button."""
        program, desktop = self.program, self.session
        entered = lambda: program.count_trace("browser focus in first")
        for _ in range(8):
            before = entered()
            enrollment.keys(desktop, "Tab")
            try:
                sh.wait_for(lambda: entered() > before, 2, what="the page")
                break
            except AssertionError:
                continue
        else:
            self.fail("Tab never reached the page")
        time.sleep(0.5)
        for i, value in enumerate(values):
            if i:
                enrollment.keys(desktop, "Tab")
            desktop.xdotool("type", "--delay", 25, value)
        enrollment.keys(desktop, "Tab", "space", "Tab", "Return")

    def test_start_tray_sign_up_headlines_second_start_menu_exit(self):
        program, service, session = self.program, self.service, self.session

        # The program starts in the session, its page inside its window.
        program.start()
        window = self.window = program.main_window()
        program.wait_line("OnSetRegisterFormReady")
        sh.wait_for(lambda: program.page_title() == "Sign up for VESK!", 60, what="the sign-up form")
        self.assertTrue(sh.wait_for(lambda: program.embedded(window), 20, what="the page inside the window"))
        self.assertIn("browser helper started", "\n".join(program.trace()))

        # The icon reaches the tray host.
        if session.uses_xembed_tray():
            program.tray_icon_window()
        else:
            sh.wait_for(session.watched_items, 30, what="the item registered with the watcher")
        time.sleep(1)
        self.shot("1-signup")

        # Sign-up by keyboard, then the first headlines and their notification.
        self.sign_up_by_keyboard("Ann", "Lee", "ann.lee@example.com", "BOS", "12345678")
        program.wait_line("OnSetRegisterSucceed", timeout=60)
        self.assertEqual(len(service.registrations()), 1)
        program.wait_page(lambda t: "Test fare sale" in t and "test lounge" in t, 60, "the first headlines")
        self.assertIn("icon=153", program.wait_line("OnSetNewMessageState"))
        notes = sh.wait_for(self.notifications, 30, what="a notification")
        print("notification: %s, hints %s" % (notes[0]["summary"], sorted(notes[0]["hints"])))
        self.shot("2-headlines")

        # A StatusNotifierItem host's clicks: the middle one (SecondaryActivate)
        # clears the new state, the left one (Activate) brings back the
        # window that was closed to the tray.
        if not session.uses_xembed_tray():
            item = session.watched_items()[0]
            before = len(program.trace())
            self.assertEqual(session.item_call(item, "SecondaryActivate", 0, 0).returncode, 0)
            self.assertIn("icon=152", program.wait_line("state ", after=before))
            session.close_window(window)
            sh.wait_for(lambda: not session.window_ids("--name", "^VESK! - "), 20, what="the window closed")
            self.assertEqual(session.item_call(item, "Activate", 0, 0).returncode, 0)
            self.window = program.main_window()

        # A second start leaves the first program running, alone.
        before = len(program.trace())
        self.assertEqual(program.second_start(), 0)
        time.sleep(1)
        print("second start: %s" % " | ".join(program.trace()[before:]))
        self.assertIsNone(program.proc.poll())
        self.assertEqual(len(session.window_ids("--name", "^VESK! - ")), 1)

        # The tray menu, and Exit from it.
        self.assertIn("items=", self.open_menu())
        self.shot("3-menu")
        program.choose_from_menu(MENU_EXIT)
        self.assertEqual(program.proc.wait(20), 0)
        self.passed = True


if __name__ == "__main__":
    unittest.main()
