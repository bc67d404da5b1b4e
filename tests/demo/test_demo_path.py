"""The demo path with the real program and engine against the reference alert
service, under Xvfb with a tray host: sign-up, the first headlines, their
expiry, Exit from the tray, a restart whose first poll fails, a headline
pushed live and fetched with Connect Now."""

import os
import re
import time
import unittest

import demo_harness as dh

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalogue.txt")

PUSHED = """[test-pushed-offer]
type = offer
priority = 1
activation-text = Pushed live: upgrade to business class for $99.
activation-new = 0
activation-old = 10m
expiration = 1h
deactivation = 2h
"""

# From the end of the tray menu: Exit, Open VESK!, Proxy Server Settings...,
# Connect Now (separators are skipped).
MENU_EXIT = 1
MENU_CONNECT_NOW = 4


def new_markers(html):
    return len(re.findall(r'<img[^>]*new_message_designator', html))


class DemoPathTest(unittest.TestCase):
    def setUp(self):
        self.desktop = dh.Desktop(tray=True)
        self.service = dh.Service(self.desktop, CATALOGUE)
        self.program = dh.Program(self.desktop, self.service)
        self.passed = False

    def tearDown(self):
        self.program.stop()
        self.service.stop()
        if not self.passed:
            for name in ("trace.txt", "stderr.txt", "opened.txt"):
                print("--- %s\n%s" % (name, self.program._read(os.path.join(self.program.dir, name))))
            print("--- Vesk.log\n" + self.program.data_file("Vesk.log"))
        self.desktop.close()

    def test_sign_up_headlines_expiry_exit_restart_push_and_connect_now(self):
        program, service = self.program, self.service

        # First start: the sign-up form, with the attention icon.
        program.start()
        program.main_window()
        self.assertIn("icon=154", program.wait_line("OnSetRegisterFormReady"))
        dh.wait_for(lambda: program.page_title() == "Sign up for VESK!", 30, what="the sign-up form")
        time.sleep(1)

        # Sign-up: the service registers the customer, the welcome page opens
        # with a live session.
        program.sign_up("Ann", "Lee", "ann.lee@example.com", "BOS", "12345678")
        program.wait_line("OnSetRegisterSucceed")
        registrations = [line.split("\t") for line in service.registrations()]
        self.assertEqual(len(registrations), 1)
        installation_id = registrations[0][0]
        self.assertEqual(registrations[0][2:5], ["Ann Lee", "ann.lee@example.com", "BOS"])
        welcome = dh.wait_for(program.opened, 20, what="the welcome page")[0]
        self.assertRegex(welcome, r"^%s/vesk/register\?action=welcome&disc=[0-9a-f]{32}$" % re.escape(service.url))
        status, page = service.request(welcome[len(service.url):])
        self.assertEqual(status, 200)
        self.assertIn("Welcome aboard, Ann", page)

        # The first headlines: a featured box, two new markers, the new icon
        # and the sound.
        program.wait_page(lambda t: "Test fare sale" in t and "test lounge" in t, 30, "the first headlines")
        html = program.page_html()
        self.assertIn("featured_messages_title", html)
        self.assertEqual(new_markers(html), 2)
        self.assertIn("Gate change: flight LZ 900", program.page_text())
        self.assertIn("icon=153", program.wait_line("OnSetNewMessageState"))
        program.wait_line("sound")

        # Expiry: the offer turns to its follow-up text, the reminder without
        # one disappears, and nothing is new any more.
        program.wait_page(lambda t: "Last hours" in t, 150, "the follow-up text")
        text = program.page_text()
        self.assertNotIn("Test fare sale", text)
        self.assertNotIn("Gate change", text)
        self.assertIn("test lounge", text)
        self.assertEqual(new_markers(program.page_html()), 0)

        # Exit from the tray menu ends the program; the identity is stored,
        # enciphered.
        program.open_menu()
        program.choose_from_menu(MENU_EXIT)
        self.assertEqual(program.proc.wait(20), 0)
        settings = program.data_file("Vesk.dat")
        self.assertIn("Installation ID", settings)
        self.assertNotIn(installation_id, settings)
        self.assertTrue(program.data_file("HeadlinesLast.dat"))

        # Restart while the service fails: the kept headlines show at once,
        # the poll at start fails, and the tray turns to the attention icon.
        service.admin("fault", "mode=http-status&code=503&action=getMessages&times=1")
        program.start()
        program.main_window()
        program.wait_page(lambda t: "Last hours" in t and "test lounge" in t, 30, "the kept headlines")
        self.assertIn("icon=154", program.wait_line("OnSetCommErrorState"))
        polls = [r for r in service.requests() if "action=getMessages" in r[3]]
        self.assertTrue(polls and "installId=" + installation_id in polls[-1][3], polls)

        # A headline pushed live arrives with Connect Now, new, with the new
        # icon and the sound.
        self.assertIn("pushed test-pushed-offer", service.admin("push", PUSHED))
        self.assertIn("connect=1", program.open_menu())
        before = len(program.trace())
        program.choose_from_menu(MENU_CONNECT_NOW)
        self.assertIn("icon=153", program.wait_line("OnSetNewMessageState", after=before))
        program.wait_line("sound", after=before)
        program.wait_page(lambda t: "Pushed live: upgrade" in t, 20, "the pushed headline")
        self.assertEqual(new_markers(program.page_html()), 1)
        self.assertIn("Last hours", program.page_text())

        # Connect Now is greyed again once the tray shows the new icon.
        self.assertIn("connect=0", program.open_menu())
        program.choose_from_menu(MENU_EXIT)
        self.assertEqual(program.proc.wait(20), 0)
        self.passed = True


if __name__ == "__main__":
    unittest.main()
