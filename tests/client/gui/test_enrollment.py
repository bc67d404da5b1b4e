"""Enrollment of the real program against the reference alert service: the
sign-up form served by the service, typed into and sent from the web view,
the states on the way, the headlines page that follows, and the Retry
buttons of both communication-error pages."""

import time
import unittest

import enrollment
import harness

TITLE = "VESK! - Live Updates From Larkmoor Web"
FAIL_ONCE = "mode=http-status&code=500&action=%s&times=1"


def fields(state_line):
    """handler, status, tooltip, icon and mode of a state trace line."""
    head, rest = state_line[len("state "):].split(" status=", 1)
    status, rest = rest.split(" tooltip=", 1)
    tooltip, rest = rest.split(" icon=", 1)
    icon, mode = rest.split(" mode=", 1)
    return head.replace("CMainWindow::", ""), status, tooltip, int(icon), int(mode)


class EnrollmentTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=True, notifications=True)
        self.service = None
        self.client = None

    def tearDown(self):
        # What happened, for the output of a failed run.
        harness.report(self.client, self.service)
        if self.client is not None:
            self.client.stop()
        if self.service is not None:
            self.service.stop()
        self.desktop.close()

    def start(self, window_state, faults=()):
        self.service = harness.Service(self.desktop, catalogue=enrollment.CATALOGUE, faults=faults)
        self.client = harness.RealClient(self.desktop, self.service, window_state=window_state)
        return self.client

    def settle(self):
        """Time for a second, unwanted request to show up."""
        time.sleep(2)

    def test_signup_through_the_form_enrolls_and_shows_the_new_headlines(self):
        client = self.start("HIDDEN")
        client.tray_icon_window()
        # The form's arrival brings the hidden window up by itself.
        client.wait_passed("CMainWindow::OnSetRegisterFormReady")
        window = client.main_window()
        enrollment.sign_up(client, window)
        client.wait_passed("CMainWindow::OnSetNewMessageState")
        client.wait_page_after("headlines new=1")

        seen = []
        for line in client.states():
            if not seen or fields(line) != seen[-1]:
                seen.append(fields(line))
        self.assertEqual(seen, [
            ("OnSetRequestRegisterForm", "Requesting Registration form", "Requesting Registration form", 154, 1),
            ("OnSetRegisterFormReady", "Register", "Register", 154, 4),
            ("OnSetRegisterFormSent", "Registering", "Registering", 154, 1),
            ("OnSetRegisterSucceed", "Checking for headlines", "Checking for headlines", 152, 5),
            ("OnSetNormalState", "Ready", TITLE, 152, 5),
            ("OnSetNewMessageState", "New headlines have arrived", "New headlines have arrived", 153, 5)])

        # What was typed reached the service once, and the installation is known.
        self.assertEqual(self.service.count("installConfirm"), 1)
        registrations = self.service.registrations()
        self.assertEqual(len(registrations), 1)
        self.assertEqual(registrations[0].split("\t")[2:5], ["Ann Lee", "ann@example.com", "ZRZ"])
        self.assertIn("Installation ID", client.settings())
        # The welcome page opens in the user's browser, with a session.
        opened = client.opened()
        self.assertEqual(len(opened), 1)
        self.assertTrue(opened[0].startswith(self.service.base + "/vesk/register?action=welcome&disc="), opened)

        # The page shows the featured box and the markers of the two new headlines.
        self.desktop.wait_colour_count(window, enrollment.FEATURED_FILL, 3000)
        self.desktop.wait_colour_count(window, enrollment.NEW_MARKER, 2 * 100)
        # New headlines: one sound (the switch is on by default) and one notification.
        self.settle()
        self.assertEqual(client.count_trace("sound"), 1)
        self.assertEqual(client.count_trace("notification "), 1)
        # With the new-headlines icon the menu offers no Connect Now.
        self.assertIn("sound=1 connect=0", client.open_menu())
        client.close_menu()

    def test_retry_on_both_communication_error_pages_polls_once(self):
        client = self.start("VISIBLE", faults=[FAIL_ONCE % "installForm"])
        window = client.main_window()
        line = client.wait_passed("CMainWindow::OnSetRequestRegisterFormCommError")
        self.assertEqual(fields(line)[1:], ("Communication Error", "Communication Error", 154, 2))
        self.assertIn("connect=1", client.open_menu())
        client.close_menu()

        client.wait_page_after("state CMainWindow::OnSetRequestRegisterFormCommError")
        since = len(client.states())
        enrollment.focus_page(client, window)
        enrollment.keys(self.desktop, "Tab", "Return")
        client.wait_passed("CMainWindow::OnSetRegisterFormReady", since)
        self.settle()
        self.assertEqual(self.service.count("installForm"), 2)

        self.service.fault(FAIL_ONCE % "installConfirm")
        enrollment.sign_up(client, window)
        line = client.wait_passed("CMainWindow::OnSetInstallConfirmCommError", since)
        self.assertEqual(fields(line)[1:], ("Communication Error", "Communication Error", 154, 3))
        client.wait_page_after("state CMainWindow::OnSetInstallConfirmCommError")
        since = len(client.states())
        enrollment.focus_page(client, window)
        enrollment.keys(self.desktop, "Tab", "Return")
        client.wait_passed("CMainWindow::OnSetRegisterSucceed", since)
        self.settle()
        # The Retry sent the stored form again, once; no new form was asked for.
        self.assertEqual(self.service.count("installConfirm"), 2)
        self.assertEqual(self.service.count("installForm"), 2)
        self.assertEqual(len(self.service.registrations()), 1)


if __name__ == "__main__":
    unittest.main()
