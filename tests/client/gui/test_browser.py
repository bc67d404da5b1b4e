"""The headline browser control in the real program: the sign-up form typed
in and submitted, the Retry buttons of both communication-error pages, and a
headline link."""

import time
import unittest

import harness
import pages


class BrowserTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=True)
        self.client = harness.Client(self.desktop)
        self.window = self.client.main_window()

    def tearDown(self):
        self.client.stop()
        self.desktop.close()

    def show(self, html, callback, handler=None):
        mark = self.client.mark()
        self.client.page(html)
        if callback == "AsyncSetNormalState":
            self.client.fire("AsyncOnHeadlineChange", False)  # the state itself keeps the page
        self.client.fire(callback)
        self.client.wait_state(handler or callback.replace("Async", ""))
        self.client.wait_page_loaded(mark)
        self.client.focus_page(self.window)

    def type(self, text):
        self.desktop.xdotool("type", "--delay", 30, text)

    def test_signup_form_reaches_the_engine_with_its_resource_and_exact_body(self):
        self.show(pages.signup_form(), "AsyncRegisterFormReady")
        self.desktop.keys("Tab")
        self.type("Ann Lee")
        self.desktop.keys("Tab")
        self.type("ann@example.com")
        self.desktop.keys("Tab", "Tab")
        self.type("a&b=c")
        self.desktop.keys("Return")
        self.type("line two")
        self.desktop.keys("Tab", "Tab", "Return")
        confirm = harness.wait_for(
            lambda: [c for c in self.client.engine_calls() if c.startswith("ConfirmInstallation")],
            what="ConfirmInstallation")
        time.sleep(1)
        calls = [c for c in self.client.engine_calls() if c.startswith("ConfirmInstallation")]
        self.assertEqual(len(calls), 1)
        _, resource, body, headers = confirm[0].split("\t")
        self.assertEqual(resource, "/cgi-bin/installConfirm?form=2&lang=en")
        self.assertEqual(body, "name=Ann+Lee&email=ann%40example.com&airport=ZRZ&note=a%26b%3Dc%0D%0Aline+two"
                               "&source=desktop+client&offers=on&go=Sign+up")
        self.assertEqual(headers, "Content-Type: application/x-www-form-urlencoded\\r\\n")

    def test_retry_on_either_communication_error_page_polls_once(self):
        for variant, callback, handler in (
                ("A", "AsyncRequestRegisterFormCommError", "OnSetRequestRegisterFormCommError"),
                ("B", "AsyncConfirmInstallCommError", "OnSetInstallConfirmCommError")):
            with self.subTest(variant=variant):
                before = self.client.engine_calls().count("PollServer")
                self.show(pages.retry_page(variant), callback, handler)
                self.desktop.keys("Tab", "Return")
                harness.wait_for(lambda: self.client.engine_calls().count("PollServer") > before,
                                 what="poll")
                time.sleep(1.5)
                self.assertEqual(self.client.engine_calls().count("PollServer"), before + 1)
                self.assertFalse([c for c in self.client.engine_calls() if c.startswith("Confirm")])

    def test_headline_link_opens_in_the_browser_with_a_session(self):
        images = self.client.program_dir + "/Images"
        self.show(pages.headlines_page(images, pages.SAMPLE_FEATURED, pages.SAMPLE_ORDINARY),
                  "AsyncSetNormalState")
        self.desktop.keys("Tab", "Return")
        opened = harness.wait_for(self.client.opened, what="opened link")
        self.assertEqual(opened, ["https://www.example.com/offers/miles?id=7&disc=S1"])
        self.assertIn("GetInternetRequestURLWithSessionID\t9\thttps://www.example.com/offers/miles?id=7",
                      self.client.engine_calls())


if __name__ == "__main__":
    unittest.main()
