"""The program in German and in French, with the driven engine under Xvfb
with trayer: the window, the tray menu, the Proxy and About dialogs and the
status texts carry no English text that the catalogue translates (read over
AT-SPI and from the trace), and no button label is clipped. Screenshots of
each language go to $VESK_SCREENSHOT_DIR when it is set."""

import os
import shutil
import sys
import time
import unittest
import xml.etree.ElementTree as ET

import desktop_tools
import harness

PAGE = "<html><body><p>Headline <a href='https://www.example.com/one'>read more</a></p></body></html>"


def catalogue(language):
    """(context, English) -> translation, accelerator marks removed."""
    path = os.path.join(harness.SOURCE, "client", "translations", "vesk_%s.ts" % language)
    texts = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.find("name").text
        for message in context.iter("message"):
            source = message.find("source").text
            texts[(name, source.replace("&", ""))] = (message.find("translation").text or "").replace("&", "")
    return texts


class LanguageTest:
    language = None

    @classmethod
    def setUpClass(cls):
        cls.texts = catalogue(cls.language)
        # English texts that the language says differently; those that stay
        # the same in it (names, "OK") are no sign of a missed translation.
        cls.english = {source for (_, source), translated in cls.texts.items() if translated != source}
        cls.desktop = harness.Desktop(tray=True)
        try:
            cls.client = harness.Client(cls.desktop, args=["--lang", cls.language],
                                        extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
            cls.start()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def start(cls):
        cls.window = cls.client.main_window()
        mark = cls.client.mark()
        cls.client.page(PAGE)
        cls.client.fire("AsyncOnHeadlineChange", False)
        cls.client.fire("AsyncSetNormalState")
        cls.client.wait_state("CMainWindow::OnSetNormalState")
        cls.client.wait_page_loaded(mark)
        cls.desktop.xdotool("mousemove", "--sync", 0, 700)
        time.sleep(0.5)

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "client", None) is not None:
            cls.client.stop()
        cls.desktop.close()

    def tr(self, context, english):
        return self.texts[(context, english)]

    def tree(self, *extra):
        return desktop_tools.atspi_tree(self.desktop, *extra)

    def assert_no_english(self, texts, where):
        left = sorted({t for t in texts if t.replace("&", "") in self.english})
        self.assertEqual(left, [], "English left in %s (%s)" % (where, self.language))

    def shot(self, name, window):
        folder = os.environ.get("VESK_SCREENSHOT_DIR")
        if folder:
            self.desktop.screenshot(os.path.join(folder, "%s-%s.png" % (name, self.language)), window)

    def test_1_window_controls_status_and_labels(self):
        self.assertEqual(desktop_tools.window_name(self.desktop, self.window)["_NET_WM_NAME"],
                         self.tr("CClientStrings", "VESK! - Live Updates From Larkmoor Web"))
        nodes = self.tree()
        names = [n["name"] for n in nodes] + [n["description"] for n in nodes]
        self.assert_no_english(names, "the window")
        self.assertIn(self.tr("ControlLabel", "Reserve Flight"), names)
        self.assertIn(self.tr("CClientStrings", "Link to Help Information"), names)
        # The status pane and the tray tooltip.
        state = [l for l in self.client.trace() if l.startswith("state CMainWindow::OnSetNormalState")][-1]
        self.assertIn("status=%s " % self.tr("CClientStrings", "Ready"), state)
        # Every image button's label fits its button, and none is elided;
        # the side column's labels share one size, the bottom row's another.
        labels = [l.split(" ", 5) for l in self.client.trace() if l.startswith("label ")]
        self.assertEqual(len(labels), 10)
        sizes = {}
        for _, button, width, available, size, text in labels:
            with self.subTest(button=button):
                self.assertLessEqual(float(width), float(available))
                self.assertIn(text, {t for (c, _), t in self.texts.items() if c == "ControlLabel"})
            sizes.setdefault("row" if button in ("button32791", "button32792", "button32793") else "column",
                             set()).add(int(size))
        self.assertEqual([len(s) for s in sizes.values()], [1, 1], sizes)
        self.shot("window", self.window)

    def test_2_tray_menu(self):
        # The menu's items as the trace lists them (the menu is no window
        # of the accessibility bus).
        line = self.client.open_menu()
        try:
            items = line.split(" items=", 1)[1].split("|")
            self.assertIn(self.tr("vesk::client::CTaskbarNotificationMenu", "Exit"),
                          [i.replace("&", "") for i in items])
            self.assert_no_english(items, "the tray menu")
            self.assertEqual(len(items), 17)
            self.shot("tray-menu", "root")
        finally:
            self.client.close_menu()

    def test_3_proxy_dialog(self):
        title = self.tr("vesk::client::CProxySettingsDlg", "Proxy Settings")
        self.client.open_menu()
        self.client.choose("Up", "Up", "Up", "Return")
        dialog = harness.wait_for(lambda: self.desktop.window_ids("--name", "^%s$" % title), what="proxy dialog")[0]
        time.sleep(0.5)
        try:
            nodes = self.tree()
            texts = [n["name"] for n in nodes] + [n["description"] for n in nodes]
            self.assertIn(self.tr("vesk::client::CProxySettingsDlg", "Use proxy server for this connection"), texts)
            self.assert_no_english(texts, "the proxy dialog")
            # Qt's own button texts come from its catalogue of the language.
            self.assertNotIn("Cancel", texts)
            self.shot("proxy", dialog)
        finally:
            self.desktop.xdotool("key", "Escape")
            harness.wait_for(lambda: not self.desktop.window_ids("--name", "^%s$" % title), what="closed")

    def test_4_about_dialog(self):
        title = self.tr("vesk::client::CAboutWindow", "About VESK!")
        self.tree("press", self.tr("ControlLabel", "About"))
        dialog = harness.wait_for(lambda: self.desktop.window_ids("--name", "^%s$" % title), what="about")[0]
        time.sleep(0.5)
        try:
            nodes = self.tree()
            texts = [n["name"] for n in nodes] + [n["description"] for n in nodes]
            self.assertIn(self.tr("CClientStrings", "Copyright \u00a9 Larkmoor Zerazori. All rights reserved."),
                          texts)
            self.assert_no_english(texts, "the About dialog")
            self.shot("about", dialog)
        finally:
            self.desktop.xdotool("key", "Escape")
            harness.wait_for(lambda: not self.desktop.window_ids("--name", "^%s$" % title), what="closed")

    def test_4b_help_opens_the_manual_in_the_language(self):
        self.tree("press", self.tr("ControlLabel", "Help"))
        opened = harness.wait_for(self.client.opened, what="the manual opened")
        self.assertTrue(opened[-1].endswith("/hlp/Vesk.%s.html" % self.language), opened)

    def test_5_status_texts(self):
        # Each state the window can show, by its handler, has its status
        # text in the language.
        for handler in ("AsyncNotRegistered", "AsyncRequestRegisterForm", "AsyncRegisterFormSent",
                        "AsyncRegisterSucceed", "AsyncRegisterFail", "AsyncRequestRegisterFormCommError",
                        "AsyncConfirmInstallCommError", "AsyncSetNewMessageState", "AsyncSetCommErrorState",
                        "AsyncSetHeadlineErrorState", "AsyncSetNormalState"):
            with self.subTest(handler=handler):
                before = len(self.client.states())
                self.client.fire(handler)
                harness.wait_for(lambda: len(self.client.states()) > before, what=handler)
                state = self.client.states()[-1]
                status = state.split(" status=", 1)[1].split(" tooltip=")[0]
                tooltip = state.split(" tooltip=", 1)[1].split(" icon=")[0]
                self.assert_no_english([status, tooltip], handler)
                self.assertIn(status, {t for (c, _), t in self.texts.items() if c == "CClientStrings"})


class GermanTest(LanguageTest, unittest.TestCase):
    language = "de"


class FrenchTest(LanguageTest, unittest.TestCase):
    language = "fr"


if __name__ == "__main__":
    unittest.main()


class StatusPageTest(unittest.TestCase):
    """The real engine's communication-error page in each language: the
    sentence and the Retry button from the language's file, no English."""

    def test_the_error_page_is_in_the_language(self):
        import enrollment
        sys.path.insert(0, os.path.join(harness.SOURCE, "tests", "demo"))
        import devtools
        from demo_harness import free_port

        desktop = harness.Desktop(tray=True)
        try:
            for language in ("de", "fr"):
                with self.subTest(language=language):
                    texts = {}
                    with open(os.path.join(harness.SOURCE, "engine", "lang", language + ".txt"),
                              encoding="utf-8") as f:
                        for line in f:
                            if line.strip() and not line.startswith("#"):
                                number, _, text = line.partition("=")
                                texts[int(number)] = text.strip()
                    service = harness.Service(desktop, catalogue=enrollment.CATALOGUE,
                                              faults=["mode=http-status&code=500&action=installForm&times=1"])
                    port = free_port()
                    client = harness.RealClient(desktop, service, start=False,
                                                extra_env={"QTWEBENGINE_REMOTE_DEBUGGING": "127.0.0.1:%d" % port})
                    client.args = ["--lang", language]
                    try:
                        client.launch()
                        window = client.main_window()
                        client.wait_page_after("state CMainWindow::OnSetRequestRegisterFormCommError")
                        shown = devtools.page_text(port).strip()
                        html = devtools.page_html(port)
                        self.assertEqual(shown, texts[208])
                        self.assertIn('value="%s"' % texts[210], html)
                        self.assertNotIn("Retry", html)
                        self.assertNotIn("A communication error", shown)
                        folder = os.environ.get("VESK_SCREENSHOT_DIR")
                        if folder:
                            desktop.screenshot(os.path.join(folder, "error-page-%s.png" % language), window)
                    finally:
                        client.stop()
                        service.stop()
                        shutil.rmtree(client.data_dir, ignore_errors=True)
        finally:
            desktop.close()
