"""The program as a keyboard user, the window list and a 2x screen see it,
with the driven engine under Xvfb with trayer: the Tab order with its focus
marks, Return/Space/Escape, the window title, the 2x artwork, and the
command line (which needs no display at all)."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import desktop_tools
import harness

LINK_PAGE = ("<html><body style='font: 13px sans-serif'><p>First headline "
             "<a href='https://www.example.com/one'>read more</a></p></body></html>")

# The stops in the order they are seen: the three top links, the headline
# view, the side column top to bottom, the bottom row, the logo.
ORDER = ["Update Registration", "About", "Help", "headlineControl",
         "button32784", "button32785", "button32786", "button32787", "button32788", "button32789",
         "button32790", "button32791", "button32792", "button32793", "logo"]

TITLE = "VESK! - Live Updates From Larkmoor Web"


def dialog_units(x, y):
    return (x * 7 + 2) // 4, (y * 15 + 4) // 8


def show_link_page(client):
    """LINK_PAGE in the window in its normal state, once the view has
    loaded it."""
    mark = client.mark()
    client.page(LINK_PAGE)
    client.fire("AsyncOnHeadlineChange", False)
    client.fire("AsyncSetNormalState")
    client.wait_state("CMainWindow::OnSetNormalState")
    client.wait_page_loaded(mark)


class KeyboardAndTitleTest(unittest.TestCase):
    """One start of the program serves the whole keyboard walk."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = harness.Desktop(tray=True)
        cls.client = harness.Client(cls.desktop)
        cls.window = cls.client.main_window()
        show_link_page(cls.client)
        # The keyboard goes to the window; the pointer rests on its
        # background, away from every control.
        x, y, _, _ = cls.client.geometry(cls.window)
        cls.desktop.xdotool("mousemove", "--sync", x + 150, y + 8)
        cls.desktop.xdotool("windowfocus", "--sync", cls.window)
        time.sleep(0.5)

    @classmethod
    def tearDownClass(cls):
        cls.client.stop()
        cls.desktop.close()

    def key(self, *keys):
        for key in keys:
            self.desktop.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.15)

    def next_stop(self, key, presses=3):
        """Presses the key until focus reaches another stop (the web view
        may take a press inside its page); that stop and how many presses."""
        before = len(desktop_tools.focus_lines(self.client))
        for press in range(1, presses + 1):
            self.key(key)
            try:
                harness.wait_for(lambda: len(desktop_tools.focus_lines(self.client)) > before, timeout=2)
                return desktop_tools.focus_lines(self.client)[-1], press
            except AssertionError:
                continue
        self.fail("focus stayed at %s after %d presses of %s" %
                  (desktop_tools.focus_lines(self.client)[-1:], presses, key))

    def walk(self, key, count):
        """count stops along key; each (stop, presses, pixels of the window)."""
        steps = []
        for _ in range(count):
            stop, presses = self.next_stop(key)
            time.sleep(0.2)
            steps.append((stop, presses, desktop_tools.window_pixels(self.desktop, self.window)))
        return steps

    def test_1_tab_walks_the_controls_in_order_each_with_a_visible_mark(self):
        # The window starts with the first stop focused (or the first Tab
        # gets there); around once and back to it.
        if not desktop_tools.focus_lines(self.client):
            self.next_stop("Tab")
        first = desktop_tools.focus_lines(self.client)[-1]
        self.assertEqual(first[0], ORDER[0])
        steps = [(first, 0, desktop_tools.window_pixels(self.desktop, self.window))]
        steps += self.walk("Tab", len(ORDER))
        shots = os.environ.get("VESK_SCREENSHOT_DIR")
        if shots:
            # The documentation's picture: a side button with its mark.
            for _ in range(ORDER.index("button32786")):
                self.next_stop("Tab")
            time.sleep(0.3)
            self.desktop.screenshot(os.path.join(shots, "keyboard-focus.png"), self.window)
            for _ in range(len(ORDER) - ORDER.index("button32786")):
                self.next_stop("Tab")
        self.assertEqual([s[0][0] for s in steps], ORDER + ORDER[:1])
        # Into the page and out again: at most one press inside it.
        self.assertLessEqual(steps[ORDER.index("button32784")][1], 2)
        # Each stop looks different while it holds focus than once focus
        # has moved on: its focus mark (the focused button image, a ring).
        for (stop, _, focused), (_, _, after) in zip(steps, steps[1:]):
            with self.subTest(stop=stop[0]):
                name, x, y, w, h = stop
                self.assertGreater(desktop_tools.changed_pixels(focused.crop(x, y, w, h),
                                                                after.crop(x, y, w, h)), 10)
        # Shift+Tab goes back the same way, through the page and out.
        back = self.walk("shift+Tab", 13)
        self.assertEqual([s[0][0] for s in back], list(reversed(ORDER))[:12] + ["Help"])

    def test_2_return_space_and_escape(self):
        # Focus is on Help (end of the walk above); Shift+Tab to About.
        stop, _ = self.next_stop("shift+Tab")
        self.assertEqual(stop[0], "About")
        self.key("Return")
        about = harness.wait_for(lambda: self.desktop.window_ids("--name", "^About VESK!$"), what="About")[0]
        self.assertEqual(desktop_tools.window_name(self.desktop, about)["_NET_WM_NAME"], "About VESK!")
        self.key("Escape")
        harness.wait_for(lambda: not self.desktop.window_ids("--name", "^About VESK!$"), what="About closed")
        # Space and Return on a button and on the image link open their pages.
        self.desktop.xdotool("windowfocus", "--sync", self.window)
        for key, stops in (("space", 3), ("Return", 1)):
            for _ in range(stops):
                stop, _ = self.next_stop("shift+Tab")
            with self.subTest(key=key, stop=stop[0]):
                opened = len(self.client.opened())
                self.key(key)
                harness.wait_for(lambda: len(self.client.opened()) > opened, what="page opened")
                self.assertEqual(len(self.client.opened()), opened + 1)

    def test_4_the_title_says_vesk_once(self):
        names = desktop_tools.window_name(self.desktop, self.window)
        self.assertEqual(names.get("_NET_WM_NAME"), TITLE)
        self.assertEqual(names.get("WM_NAME"), TITLE)


class MenuKeysAndDialogFocusTest(unittest.TestCase):
    """Under a window manager that keeps the focus from windows the user did
    not ask for: Shift+F10 opens the menu the Menu key opens, and each
    dialog chosen from a menu takes the keyboard itself, also when the page
    held it last, so Escape closes it."""

    def test_menu_from_the_keyboard_and_dialogs_that_take_it(self):
        desktop = harness.Desktop(tray=True)
        desktop.start_window_manager()
        client = harness.Client(desktop)
        try:
            window = client.main_window()
            show_link_page(client)
            time.sleep(0.5)
            for opened_by, keys, title in (
                    ("shift+F10", ("Up", "Up", "Up", "Return"), "^Proxy Settings$"),
                    ("Menu", ("Up", "Up", "Up", "Return"), "^Proxy Settings$"),
                    ("Menu", ("Up", "Up", "Up", "Up", "Return"), "^VESK! Preferences$"),
                    ("page", ("Up", "Up", "Up", "Return"), "^Proxy Settings$")):
                with self.subTest(opened_by=opened_by, dialog=title):
                    if opened_by == "page":
                        # A click into the page gives the helper the keyboard.
                        client.click_window(window, *dialog_units(120, 100))
                        time.sleep(0.5)
                        client.open_menu()
                    else:
                        desktop.xdotool("windowfocus", "--sync", window)
                        client.open_menu(opened_by)
                    client.choose(*keys)
                    harness.wait_for(lambda: desktop.window_ids("--name", title), what=title)
                    time.sleep(0.5)
                    desktop.xdotool("key", "Escape")
                    harness.wait_for(lambda: not desktop.window_ids("--name", title), timeout=5,
                                     what=title + " closed by Escape")
        finally:
            client.stop()
            desktop.close()


class DoubleScaleTest(unittest.TestCase):
    def test_artwork_at_scale_two_is_drawn_from_the_2x_files(self):
        desktop = harness.Desktop(tray=True, size="1600x1200x24")
        client = harness.Client(desktop, extra_env={"QT_SCALE_FACTOR": "2"})
        try:
            window = client.main_window()
            show_link_page(client)
            desktop.xdotool("mousemove", "--sync", 0, 1199)
            time.sleep(1)
            shot = desktop_tools.window_pixels(desktop, window)
            art = os.path.join(harness.SOURCE, "client", "resources")
            # The Reserve Car button (its label drawn by the program, compared
            # with the art that once carried it) and the logo, at twice their
            # places.
            labelled = os.path.join(harness.SOURCE, "tests", "client", "data", "labelled-buttons")
            for name, files, place, size in (
                    ("reserve car", os.path.join(labelled, "button-488-reserve-car-normal"), (249, 50), (142, 26)),
                    ("logo", os.path.join(art, "bitmaps/bitmap-495-logo"), (226, 183), (128, 56))):
                with self.subTest(image=name):
                    x, y = dialog_units(*place)
                    drawn = shot.crop(2 * x, 2 * y, 2 * size[0], 2 * size[1])
                    sharp = desktop_tools.file_pixels(files + "@2x.png").data
                    blurred = desktop_tools.file_pixels(files + ".png", scale="200%").data
                    to_sharp = desktop_tools.mean_difference(drawn, sharp)
                    to_blurred = desktop_tools.mean_difference(drawn, blurred)
                    print("%s: %.2f from the 2x file, %.2f from the 1x file upscaled" % (name, to_sharp,
                                                                                         to_blurred))
                    self.assertLess(to_sharp, 2.0)
                    self.assertGreater(to_blurred, 2 * to_sharp + 1.0)
            desktop.screenshot(os.path.join(desktop.root, "window-2x.png"), window)
            if os.environ.get("VESK_SCREENSHOT_DIR"):
                desktop.screenshot(os.path.join(os.environ["VESK_SCREENSHOT_DIR"], "window-2x.png"), window)
        finally:
            client.stop()
            desktop.close()


class CommandLineTest(unittest.TestCase):
    """No display, no session bus: what the options print and how they end."""

    def run_program(self, program, *args, env_extra=None):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update({"QT_QPA_PLATFORM": "xcb"})
        env.update(env_extra or {})
        return subprocess.run([os.path.join(harness.BIN, program)] + list(args), env=env, capture_output=True,
                              text=True, timeout=60)

    def test_help_version_and_a_wrong_option(self):
        version = None
        for program, args, code, stream, text in (
                ("Vesk", ["--help"], 0, "stdout", "--hidden"),
                ("Vesk", ["--version"], 0, "stdout", "VESK! "),
                ("Vesk", ["-v"], 0, "stdout", "VESK! "),
                ("Vesk", ["--frobnicate"], 2, "stderr", "Usage:"),
                ("Vesk", ["stray"], 2, "stderr", "Usage:"),
                ("veskctl", ["--version"], 0, "stdout", "veskctl (VESK!) "),
                ("veskctl", ["--frobnicate"], 2, "stderr", "Usage:")):
            with self.subTest(program=program, args=args):
                result = self.run_program(program, *args)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(text, getattr(result, stream))
                if "version" in args[0] or args[0] == "-v":
                    number = getattr(result, stream).split()[-1]
                    version = version or number
                    self.assertEqual(number, version)

    def test_without_an_x11_display_one_line_says_so_and_the_status_is_1(self):
        home = tempfile.mkdtemp(prefix="vesk-nodisplay-")
        try:
            for args, extra in (([], {}), ([], {"QT_QPA_PLATFORM": ""}), ([], {"DISPLAY": ":9999"}),
                                (["-display", ":9999"], {}), (["--hidden"], {"DISPLAY": "nohost:0"})):
                with self.subTest(args=args, env=extra):
                    env = {"HOME": home, "XDG_CONFIG_HOME": home, "XDG_DATA_HOME": home}
                    env.update(extra)
                    if env.get("QT_QPA_PLATFORM") == "":
                        del env["QT_QPA_PLATFORM"]
                    result = self.run_program("Vesk", *args, env_extra=env)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn("needs an X11 display (XWayland in a Wayland session)", result.stderr)
            self.assertEqual(os.listdir(home), [])
        finally:
            shutil.rmtree(home, ignore_errors=True)

    def test_a_platform_without_opengl_shows_the_window_without_crashing(self):
        desktop = harness.Desktop(tray=False)
        client = harness.Client(desktop, extra_env={"QT_QPA_PLATFORM": "offscreen"})
        try:
            harness.wait_for(lambda: "StartEngine" in client.engine_calls(), what="engine started")
            client.fire("AsyncSetNormalState")
            client.wait_state("CMainWindow::OnSetNormalState")
            time.sleep(2)
            self.assertIsNone(client.proc.poll())
            client.proc.terminate()
            self.assertEqual(client.proc.wait(30), 0)
        finally:
            client.stop()
            desktop.close()


if __name__ == "__main__":
    unittest.main()
