"""The program in a desktop session, with the driven engine under Xvfb and a
stand-in notification service: the login-start switch (tray menu and
preferences), the session start of an installation not signed up yet, the
notifications that name new headlines, and closing the window with and
without a tray."""

import base64
import html
import os
import subprocess
import time
import unittest

import desktop_tools
import harness

MAIN = "^VESK! - Live Updates"


class SessionTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=True)
        # The installation's autostart entry, where the system keeps it.
        system = os.path.join(self.desktop.root, "xdg")
        os.makedirs(os.path.join(system, "autostart"))
        with open(os.path.join(system, "autostart", "vesk-autostart.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=VESK!\nExec=vesk --hidden\n")
        self.desktop.env["XDG_CONFIG_DIRS"] = system
        self.override = os.path.join(self.desktop.env["XDG_CONFIG_HOME"], "autostart", "vesk-autostart.desktop")
        self.notes = desktop_tools.FakeNotifications(self.desktop)
        self.client = None

    def tearDown(self):
        if self.client is not None:
            self.client.stop()
        self.notes.close()
        self.desktop.close()

    def start(self, **kw):
        self.client = harness.Client(self.desktop, **kw)
        self.client.tray_icon_window()
        return self.client

    def assert_program_icon(self, note):
        """The program's icon by name and as the pixels of its 48 px file."""
        self.assertEqual(note["icon"], "vesk")
        self.assertEqual(note["hints"]["image-path"], "vesk")
        image = note["hints"]["image-data"]
        self.assertEqual((image["width"], image["height"], image["channels"], image["bits"], image["alpha"]),
                         (48, 48, 4, 8, True))
        pixels = base64.b64decode(image["data"])
        self.assertEqual(len(pixels), image["rowstride"] * 48)
        rows = b"".join(pixels[r * image["rowstride"]:r * image["rowstride"] + 48 * 4] for r in range(48))
        icon = os.path.join(harness.SOURCE, "client", "resources", "icons", "icon-32512-48.png")
        expected = subprocess.run(["convert", icon, "-depth", "8", "rgba:-"], capture_output=True,
                                  check=True).stdout
        self.assertLess(desktop_tools.mean_difference(rows, expected), 1.0)

    def test_the_login_start_switch_masks_and_unmasks_the_system_entry(self):
        client = self.start(window_state="HIDDEN")
        for shown, after in ((1, True), (0, False)):
            with self.subTest(checked=shown):
                self.assertIn("autostart=%d" % shown, client.open_menu())
                client.choose("s")
                harness.wait_for(lambda: os.path.exists(self.override) == after, what="override " + str(after))
                if after:
                    with open(self.override) as f:
                        self.assertIn("\nHidden=true\n", f.read())
        # The preferences dialog: Space ticks it off, Return is OK.
        client.open_menu()
        client.choose("p")
        dialog = harness.wait_for(lambda: self.desktop.window_ids("--name", "^VESK! Preferences$"),
                                  what="preferences")[0]
        self.desktop.xdotool("windowfocus", "--sync", dialog)
        time.sleep(0.3)
        self.desktop.xdotool("key", "--delay", 150, "space", "Return")
        harness.wait_for(lambda: os.path.exists(self.override), what="override from the dialog")
        self.assertFalse(self.desktop.window_ids("--name", "^VESK! Preferences$"))

    def test_session_start_before_sign_up_waits_behind_the_icon_then_headlines_are_named(self):
        client = self.start(window_state="VISIBLE", args=["--hidden"])
        client.fire("AsyncNotRegistered")
        for _ in range(2):
            client.fire("AsyncRegisterFormReady")
        harness.wait_for(lambda: client.count_trace("state CMainWindow::OnSetRegisterFormReady") == 2,
                         what="two form-ready states")
        self.assertIn("icon=154", client.last_state())
        time.sleep(1)
        self.assertFalse(self.desktop.window_ids("--name", MAIN))
        calls = self.notes.wait()
        self.assertEqual([c["summary"] for c in calls], ["Sign up for VESK! headlines"])
        self.assertEqual(calls[0]["actions"][0], "default")
        self.assertNotIn("category", calls[0]["hints"])
        self.assert_program_icon(calls[0])

        # New headlines: named in the body, as text, in a headline category.
        client.send("titles", "<b>Fares</b> to Oslo", "Gate <change> & time", "Third one")
        client.fire("AsyncOnHeadlineChange", True)
        note = self.notes.wait(2)[-1]
        self.assertEqual(note["summary"], "New headlines have arrived")
        self.assertEqual(note["app"], "VESK!")
        # The service reads markup: the text arrives escaped, so it shows as
        # written ("<change>" is text in the page, not a tag, once decoded).
        self.assertEqual(html.unescape(note["body"]), "Fares to Oslo\nGate & time\nAnd 1 more.")
        self.assertNotIn("<", note["body"].replace("&lt;", ""))
        self.assertIn("x-vesk.headline", note["hints"]["category"])
        self.assertIn("vesk", note["hints"]["desktop-entry"])

        # Its action opens the window with the form.
        self.notes.invoke(note["id"])
        client.main_window()

    def test_closing_hides_the_window_and_says_once_that_it_keeps_running(self):
        client = self.start(window_state="VISIBLE")
        for _ in range(2):
            window = client.main_window()
            self.desktop.close_window(window)
            harness.wait_for(lambda: not self.desktop.window_ids("--name", MAIN), what="window hidden")
            icon = client.tray_icon_window()
            client.click_window(icon, 8, 8)
        client.main_window()
        calls = self.notes.calls()
        self.assertEqual([c["summary"] for c in calls], ["VESK! keeps running in the notification area"])
        self.assertIsNone(client.proc.poll())


class NoTrayTest(unittest.TestCase):
    def test_without_a_tray_the_window_offers_exit_and_closing_it_ends_the_program(self):
        desktop = harness.Desktop(tray=False)
        client = harness.Client(desktop, window_state="VISIBLE", left=40, top=30)
        try:
            for how in ("menu", "close"):
                with self.subTest(how=how):
                    window = client.main_window()
                    if how == "menu":
                        # The tray's menu on the window's background.
                        client.click_window(window, 150, 8, button=3)
                        client.wait_trace("menu ")
                        time.sleep(0.3)
                        desktop.xdotool("key", "x")
                    else:
                        desktop.close_window(window)
                    self.assertEqual(client.proc.wait(30), 0)
                    self.assertEqual(client.engine_calls().count("StopEngine"), 1)
                    settings = client.settings()
                    self.assertIn("Main Window State=VISIBLE", settings)
                    self.assertIn("Main Window Left=40", settings)
                    os.remove(os.path.join(client.dir, "engine.log"))
                    client.launch()
        finally:
            client.stop()
            desktop.close()


if __name__ == "__main__":
    unittest.main()
