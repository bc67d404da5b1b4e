"""The real program, enrolled once with the reference alert service for the
whole class, and then started again for each test from a copy of that
installation's data: Connect Now and the attention icon, a headline link
opened outside, the sound switch and Exit."""

import os
import shutil
import time
import unittest

import enrollment
import harness

CONNECT_NOW = ("Up", "Up", "Up", "Up", "Return")  # from the bottom: Exit, Open, Proxy, Connect Now
TELL_A_FRIEND = "e"  # the menu item's accelerator
UPDATE_REGISTRATION = (390, 10)  # on the link at the window's top


class RegisteredTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = harness.Desktop(tray=True, notifications=True)
        cls.service = harness.Service(cls.desktop, catalogue=enrollment.CATALOGUE)
        client = harness.RealClient(cls.desktop, cls.service, window_state="HIDDEN")
        try:
            enrollment.sign_up(client, client.main_window())
            client.wait_passed("CMainWindow::OnSetNewMessageState")
            # Exit clears nothing: the next start comes up registered.
            client.exit_from_menu()
            client.stop()
        except Exception:
            harness.report(client, cls.service)
            client.stop()
            cls.tearDownClass()
            raise
        cls.installation = os.path.join(cls.desktop.root, "installation")
        shutil.copytree(client.data_dir, cls.installation, ignore=shutil.ignore_patterns("*.lock"))

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        cls.desktop.close()

    def setUp(self):
        data = os.path.join(self.desktop.env["XDG_DATA_HOME"], "Larkmoor Zerazori", "Vesk")
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(self.installation, data)
        self.service.admin("reset", "")
        self.client = None

    def tearDown(self):
        harness.report(self.client, self.service)
        if self.client is not None:
            self.client.stop()

    def start(self, window_state="HIDDEN", **settings):
        client = harness.RealClient(self.desktop, self.service, start=False)
        client.change_settings(Main_Window_State=window_state, **settings)
        client.launch()
        self.client = client
        return client

    def settle(self):
        """Time for a second, unwanted request to show up."""
        time.sleep(2)

    def test_connect_now_is_offered_only_on_the_attention_icon_and_polls_once(self):
        self.service.fault("mode=http-status&code=503&action=getMessages&times=1")
        client = self.start()
        line = client.wait_passed("CMainWindow::OnSetCommErrorState")
        self.assertIn("status=Communication Error tooltip=Communication Error icon=154", line)
        self.assertEqual(self.service.count("getMessages"), 1)
        self.assertIn("connect=1", client.open_menu())
        since = len(client.states())
        client.choose(*CONNECT_NOW)
        line = client.wait_passed("CMainWindow::OnSetNormalState", since)
        self.assertIn("status=Ready tooltip=VESK! - Live Updates From Larkmoor Web icon=152", line)
        self.settle()
        self.assertEqual(self.service.count("getMessages"), 2)
        self.assertIn("connect=0", client.open_menu())
        client.close_menu()

    def test_a_headline_link_opens_outside_with_a_session_and_the_page_stays(self):
        client = self.start("VISIBLE")
        window = client.main_window()
        client.wait_page_after("headlines ")
        self.desktop.wait_colour_count(window, enrollment.FEATURED_FILL, 3000)
        # The first link of the page is the featured headline's.
        enrollment.focus_page(client, window)
        enrollment.keys(self.desktop, "Tab", "Return")
        opened = harness.wait_for(client.opened, what="the link opened outside")
        self.assertEqual(len(opened), 1)
        self.assertTrue(opened[0].startswith(self.service.base + "/vesk/landing?id=double-miles&disc="),
                        opened)
        self.settle()
        self.assertEqual(self.service.count("createSession"), 1)
        # The view itself never went there: the service saw no request for
        # the page, and the window still shows the headlines.
        self.assertEqual(self.service.count("landing"), 0)
        self.desktop.wait_colour_count(window, enrollment.FEATURED_FILL, 3000)

    # The links that are given a session from the service when followed: how
    # the user follows each (again: a second time, while the answer is
    # pending) and how the address that opens starts.
    def follow_headline(self, client, window, again):
        if not again:
            enrollment.focus_page(client, window)
        enrollment.keys(self.desktop, *(("Return",) if again else ("Tab", "Return")))

    def tell_a_friend(self, client, window, again):
        client.open_menu()
        client.choose(TELL_A_FRIEND)

    def update_registration(self, client, window, again):
        client.click_window(window, *UPDATE_REGISTRATION)

    SESSION_LINKS = [
        ("headline link", follow_headline, "/vesk/landing?id=double-miles&disc="),
        ("Tell a Friend", tell_a_friend, "/vesk/register?action=referralForm&"),
        ("Update Registration", update_registration, "/vesk/register?action=updateRegistrationForm&"),
    ]

    def test_a_stalled_session_answer_leaves_window_and_tray_live_and_the_link_opens_once(self):
        for name, follow, target in self.SESSION_LINKS:
            with self.subTest(name):
                if self.client is not None:
                    self.client.stop()
                    self.setUp()
                self.service.fault("mode=stalled-body&ms=6000&action=createSession&times=1")
                client = self.start("VISIBLE")
                window = client.main_window()
                client.wait_page_after("headlines ")
                black = self.desktop.colour_count(window, (0, 0, 0))
                follow(self, client, window, again=False)
                harness.wait_for(lambda: self.service.count("createSession") == 1, what="the session asked for")
                follow(self, client, window, again=True)
                # Meanwhile the window paints what was covered and the tray menu opens.
                x, y, width, height = client.geometry(window)
                self.desktop.cover(x, y, width, height)
                time.sleep(0.5)
                self.assertLess(self.desktop.colour_count(window, (0, 0, 0)), black + 500)
                self.assertIn("menu ", client.open_menu())
                client.close_menu()
                self.assertEqual(client.opened(), [])
                opened = harness.wait_for(client.opened, what="the link opened outside")
                self.assertTrue(opened[0].startswith(self.service.base + target), opened)
                self.assertIn("&disc=", opened[0])
                self.settle()
                self.assertEqual(len(client.opened()), 1)
                self.assertEqual(self.service.count("createSession"), 1)

    def restart(self, client, expected):
        """Exit and a new start, which polls at once; the headline changes it
        reports must be the expected ones. The start reports the saved page
        and the poll what it changed, unless the poll's answer is in before
        the first refresh, which then reports both at once."""
        changes = client.count_trace("headlines ")
        polls = self.service.count("getMessages")
        self.assertEqual(client.exit_from_menu(), 0)
        client.launch()

        def reported():
            return [l for l in client.trace() if l.startswith("headlines ")][changes:]

        harness.wait_for(lambda: self.service.count("getMessages") > polls, what="poll at start")
        harness.wait_for(lambda: reported()[-1:] == expected[-1:], what=expected[-1])
        self.settle()
        self.assertIn(reported(), (expected, expected[-1:]))

    def test_the_sound_is_asked_for_only_for_new_headlines_with_the_switch_on(self):
        client = self.start()
        client.wait_trace("headlines ")
        # A headline the client knows, with a new text: a change, nothing new.
        self.service.push(enrollment.headline("club-statement", "Your statement is ready to view"))
        self.restart(client, ["headlines new=0"] * 2)
        self.assertEqual(client.count_trace("sound"), 0)
        self.assertEqual(client.count_trace("notification "), 0)
        # A headline the client has not seen.
        self.service.push(enrollment.headline("lounge", "Our lounge has reopened"))
        self.restart(client, ["headlines new=0", "headlines new=1"])
        self.assertEqual(client.count_trace("sound"), 1)
        self.assertEqual(client.count_trace("notification "), 1)
        # Switched off in the menu, kept, and the next new headline is silent.
        self.assertIn("sound=1", client.open_menu())
        client.choose("n")
        harness.wait_for(lambda: "Audible Notification=FALSE" in client.settings(), what="switch saved")
        self.service.push(enrollment.headline("gate", "Gate changes now reach you by text"))
        self.restart(client, ["headlines new=0", "headlines new=1"])
        self.assertEqual(client.count_trace("sound"), 1)
        self.assertEqual(client.count_trace("notification "), 2)
        self.assertIn("sound=0", client.open_menu())
        client.close_menu()

    def test_exit_stops_the_engine_and_saves_the_window_state(self):
        client = self.start("VISIBLE", Main_Window_Left=120, Main_Window_Top=60)
        window = client.main_window()
        self.assertEqual(client.geometry(window)[:2], (120, 60))
        client.wait_page_after("headlines ")
        polls = self.service.count("getMessages")
        self.assertEqual(client.exit_from_menu(), 0)
        self.assertIn("Exiting application", client.engine_log())
        settings = client.settings()
        for line in ("Main Window State=VISIBLE", "Main Window Left=120", "Main Window Top=60",
                     "Installation ID="):
            self.assertIn(line, settings)
        # Nothing polls any more, and the next start is still enrolled.
        self.settle()
        self.assertEqual(self.service.count("getMessages"), polls)
        client.change_settings(Main_Window_State="HIDDEN")
        client.launch()
        client.wait_passed("CMainWindow::OnSetNormalState", len(client.states()))
        harness.wait_for(lambda: self.service.count("getMessages") > polls, what="poll at start")
        self.assertEqual(self.service.count("installForm"), 0)


if __name__ == "__main__":
    unittest.main()
