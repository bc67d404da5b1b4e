"""What a screen reader finds of the program over AT-SPI (at-spi2-core on
the test's own session bus, read with pyatspi): the window by its title,
every image button, link and image named and in its role, no window that
never shows, and a link pressed through the bus."""

import os
import time
import unittest

import desktop_tools
import harness

TITLE = "VESK! - Live Updates From Larkmoor Web"
PAGE = "<html><body><p>Headline <a href='https://www.example.com/one'>read more</a></p></body></html>"

# (role, name, description) of the window's own controls, in the order
# they are seen: the top row, the page, the side column, the bottom row, the
# logo.
CONTROLS = [
    ("image", "VESK!", ""),
    ("link", "Update Registration", "Link to Update Registration"),
    ("link", "About", "Link to About Menu"),
    ("link", "Help", "Link to Help Information"),
    ("filler", "Headlines", ""),
    ("push button", "Reserve Flight", "Browse to Reserve Flight @ Larkmoor Web"),
    ("push button", "Reserve Car", "Browse to Reserve Car @ Larkmoor Web"),
    ("push button", "Reserve Hotel", "Browse to Reserve Hotel @ Larkmoor Web"),
    ("push button", "Reserve Cruise", "Browse to Reserve Cruise @ Larkmoor Web"),
    ("push button", "Web Check-In", "Browse to Web Check-In @ Larkmoor Web"),
    ("push button", "Flight Tracker", "Browse to Flight Tracker @ Larkmoor Web"),
    ("push button", "Text Alerts", "Browse to Text Alerts @ Larkmoor Web"),
    ("push button", "Larkmoor Web", "Browse to Larkmoor Web"),
    ("push button", "Flyer Club", "Browse to Flyer Club @ Larkmoor Web"),
    ("push button", "Tell A Friend", "Tell A Friend"),
    ("link", "Larkmoor Web", "Browse to Larkmoor Web"),
    ("status bar", "", ""),
]


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=True)
        self.client = harness.Client(self.desktop, extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.client.main_window()
        mark = self.client.mark()
        self.client.page(PAGE)
        self.client.fire("AsyncOnHeadlineChange", False)
        self.client.fire("AsyncSetNormalState")
        self.client.wait_page_loaded(mark)

    def tearDown(self):
        self.client.stop()
        self.desktop.close()

    def tree(self, *extra):
        return desktop_tools.atspi_tree(self.desktop, *extra)

    def test_every_control_is_named_in_its_role_and_no_hidden_window_is_listed(self):
        nodes = self.tree()
        self.assertIsInstance(nodes, list, nodes)
        windows = [n for n in nodes if len(n["path"]) == 1]
        self.assertEqual([(w["role"], w["name"], w["showing"]) for w in windows], [("frame", TITLE, True)])
        controls = [n for n in nodes if len(n["path"]) == 2]
        # The tooltips are the descriptions.
        self.assertEqual([(n["role"], n["name"], n["description"]) for n in controls], CONTROLS)
        controls = [n for n in controls if n["role"] in ("push button", "link", "image")]
        for node in controls:
            with self.subTest(control=node["name"]):
                self.assertTrue(node["name"])
                if node["role"] != "image":
                    self.assertIn("Press", node["actions"])
                    self.assertTrue(node["focusable"])
        unnamed = [n for n in nodes if n["role"] in ("push button", "link", "image", "frame", "dialog")
                   and not n["name"]]
        self.assertEqual(unnamed, [])
        # The preferences dialog from the tray menu: the keyboard's way
        # through it is heard by name.
        focus = desktop_tools.FocusListener(self.desktop)
        self.client.open_menu()
        self.client.choose("p")
        dialog = harness.wait_for(lambda: self.desktop.window_ids("--name", "^VESK! Preferences$"),
                                  what="preferences")[0]
        self.desktop.xdotool("windowfocus", "--sync", dialog)
        self.desktop.xdotool("key", "Tab")
        heard = lambda: [(e["role"], e["name"]) for e in focus.events()]
        harness.wait_for(lambda: ("push button", "OK") in heard(), what="OK heard: %s" % heard())
        focus.close()
        inside = [(n["role"], n["name"]) for n in self.tree() if n["path"][:1] == [1]]
        self.assertEqual(inside[:2], [("dialog", "VESK! Preferences"), ("check box", "Start VESK! when I log in")])
        self.assertIn(("push button", "OK"), inside)

    def test_a_link_pressed_through_the_bus_opens_its_dialog_which_is_named_too(self):
        self.tree("press", "About")
        harness.wait_for(lambda: self.desktop.window_ids("--name", "^About VESK!$"), what="About")
        time.sleep(0.5)
        nodes = self.tree()
        dialogs = [n for n in nodes if len(n["path"]) == 1 and n["role"] == "dialog"]
        self.assertEqual([d["name"] for d in dialogs], ["About VESK!"])
        inside = [n for n in nodes if n["path"][:1] == dialogs[0]["path"]]
        self.assertIn(("push button", "OK"), [(n["role"], n["name"]) for n in inside])
        self.assertTrue(any(n["role"] == "label" and n["name"].startswith("Version: ") for n in inside))


if __name__ == "__main__":
    unittest.main()
