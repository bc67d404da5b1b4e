"""What a screen reader finds of the page itself, in the browser helper's
process, with the accessibility bus's ScreenReaderEnabled set as a screen
reader sets it: the service's sign-up form (its fields named by their
labels, the consent box a check box), Tab into the page and back out
followed over the bus, and after the sign-up the headline page (every
headline's text, every link named by its text, the featured box's title
and the new marks), each in the order seen on the screen. One run of the
real program against the reference service."""

import subprocess
import time
import unittest

import desktop_tools
import enrollment
import harness

HELPER = "VeskBrowserHost"
FIELDS = ["First name", "Last name", "E-mail address", "Home airport (three letters)",
          "Flyer Club number (optional)"]
CONSENT = "Yes, send me headlines from Larkmoor Zerazori. I can stop them at any time by removing VESK!."
HEADLINES = ["Double miles on every flight to Zerazori this month",
             "Web check-in now opens 36 hours before departure", "Your Flyer Club statement is ready",
             "Winter timetable: new morning departures"]
LINKED = HEADLINES[:3]
# A one-line text field: the toolkit's bridge calls the role "text".
ENTRY = ("entry", "text")


def enable_screen_reader(desktop):
    """What a screen reader does when it starts: the bus's flag, which the
    toolkit of every program reads."""
    def set_flag():
        return subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                               "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set",
                               "org.a11y.Status", "ScreenReaderEnabled", "<true>"], env=desktop.env,
                              capture_output=True).returncode == 0
    harness.wait_for(set_flag, what="the accessibility bus")


def screen_order(nodes):
    """The nodes sorted as they are read on the screen: by line, then from
    the left (a line is the top within a few pixels)."""
    return sorted(nodes, key=lambda n: (n["extents"][1] // 8, n["extents"][0]))


class PageAccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=True)
        enable_screen_reader(self.desktop)
        self.service = harness.Service(self.desktop, catalogue=enrollment.CATALOGUE)
        self.client = harness.RealClient(self.desktop, self.service, window_state="VISIBLE")
        self.focus = None

    def tearDown(self):
        harness.report(self.client, self.service)
        if self.focus is not None:
            self.focus.close()
        self.client.stop()
        self.service.stop()
        self.desktop.close()

    def page(self, settle):
        """The helper's tree once settle(nodes) holds."""
        found = [None]

        def ready():
            found[0] = desktop_tools.atspi_tree(self.desktop, "page", app=HELPER)
            return settle(found[0])
        harness.wait_for(ready, timeout=60, step=0.5, what="the page over the bus")
        return found[0]

    def assertScreenOrder(self, nodes):
        self.assertTrue(all(n["extents"] for n in nodes), nodes)
        self.assertEqual([n["name"] for n in nodes], [n["name"] for n in screen_order(nodes)])

    def check_form(self):
        nodes = self.page(lambda ns: any(n["role"] in ENTRY for n in ns))
        frames = [n for n in nodes if len(n["path"]) == 1]
        self.assertEqual([(f["role"], f["name"]) for f in frames], [("frame", harness_title())])
        documents = [n for n in nodes if n["role"] == "document web"]
        self.assertEqual(len(documents), 1)
        # The view that holds the page carries the control's name.
        view = next(n for n in nodes if n["path"] == documents[0]["path"][:-1])
        self.assertEqual(view["name"], "Headlines")
        entries = [n for n in nodes if n["role"] in ENTRY]
        self.assertEqual([e["name"] for e in entries], FIELDS)
        self.assertTrue(all(e["focusable"] for e in entries))
        boxes = [n for n in nodes if n["role"] == "check box"]
        self.assertEqual([b["name"] for b in boxes], [CONSENT])
        buttons = [n for n in nodes if n["role"] == "push button"]
        self.assertEqual([b["name"] for b in buttons], ["Sign me up"])
        self.assertScreenOrder(entries + boxes + buttons)

    def check_tab_is_followed(self, window):
        """Tab from the window's last link before the page into the page and
        Shift+Tab back: the focus changes a screen reader hears."""
        self.focus = desktop_tools.FocusListener(self.desktop)
        enrollment.focus_page(self.client, window)
        enrollment.keys(self.desktop, "Tab")
        first = ("link", "Help")
        wanted = [(HELPER, "text", FIELDS[0]), ("Vesk", first[0], first[1]), (HELPER, "text", FIELDS[0])]

        def heard():
            return [(e["app"], e["role"], e["name"]) for e in self.focus.events()]
        harness.wait_for(lambda: heard() and heard()[-1] == wanted[0], what="focus on the first field: %s" % heard())
        enrollment.keys(self.desktop, "shift+Tab")
        harness.wait_for(lambda: heard()[-1] == wanted[1], what="focus back on Help: %s" % heard())
        enrollment.keys(self.desktop, "Tab")
        harness.wait_for(lambda: heard()[-1] == wanted[2], what="focus on the field again: %s" % heard())
        self.assertEqual([h for h in heard() if not h[2]], [])

    def check_headlines(self):
        def loaded(nodes):
            return len([n for n in nodes if n["role"] == "link"]) >= len(LINKED)
        nodes = self.page(loaded)
        links = [n for n in nodes if n["role"] == "link"]
        self.assertEqual([l["name"] for l in links], LINKED)
        self.assertTrue(all(l["focusable"] for l in links))
        self.assertScreenOrder(links)
        # Each headline's text, read where it stands: a linked one as its
        # link, the others as text, in the order of the page.
        texts = [n for n in nodes if n["role"] in ("link", "label", "static") and n["name"] in HEADLINES]
        texts = [n for i, n in enumerate(texts) if n["name"] not in [t["name"] for t in texts[:i]]]
        self.assertEqual([t["name"] for t in texts], HEADLINES)
        self.assertScreenOrder(texts)
        images = [n["name"] for n in nodes if n["role"] == "image"]
        self.assertEqual(images[0], "Featured Messages")
        self.assertEqual(images.count("New"), 2, images)
        self.assertEqual([n for n in nodes if n["role"] in ("link", "push button") + ENTRY and not n["name"]], [])

    def test_the_form_and_the_headlines_are_read_in_screen_order_and_tab_is_followed(self):
        window = self.client.main_window()
        self.client.wait_page_after("state CMainWindow::OnSetRegisterFormReady")
        self.check_form()
        self.check_tab_is_followed(window)
        enrollment.sign_up(self.client, window)
        self.client.wait_passed("CMainWindow::OnSetNewMessageState")
        self.check_headlines()


def harness_title():
    return "VESK! - Live Updates From Larkmoor Web"


if __name__ == "__main__":
    unittest.main()
