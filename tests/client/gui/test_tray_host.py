"""The tray icon when the tray host comes after the program, as at a login
where the panel starts after the programs of the session: a stand-in
StatusNotifierWatcher on the private session bus (first without, then with
its tray host, then restarted) and trayer started late (and restarted);
and a session start with no tray host at all, which shows the window after
its wait."""

import os
import time
import unittest

import desktop_tools
import harness

MAIN = "^VESK! - Live Updates"


class TrayHostTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=False)
        self.client = None
        self.watcher = None

    def tearDown(self):
        if self.client is not None:
            self.client.stop()
        if self.watcher is not None:
            self.watcher.stop()
        self.desktop.close()

    def session_start(self, wait_ms):
        self.client = harness.Client(self.desktop, window_state="VISIBLE", args=["--hidden"],
                                     extra_env={"VESK_TRAY_WAIT_MS": str(wait_ms)})
        # The window's controls are made: the program runs.
        self.client.wait_trace("label ")
        return self.client

    def test_the_icon_goes_to_a_status_notifier_host_that_comes_later_and_comes_back(self):
        client = self.session_start(60000)
        time.sleep(1)
        path = os.path.join(self.desktop.root, "watcher.jsonl")
        # The watcher first, its host (the panel) a moment later.
        watcher = self.watcher = desktop_tools.StatusWatcher(self.desktop, path, host=False)
        time.sleep(1)
        self.assertEqual(watcher.events("registered"), [])
        watcher.host_comes()
        item = harness.wait_for(lambda: watcher.events("item"), timeout=15, what="the icon registered")[-1]
        self.assertEqual(item["tooltip"], "VESK! - Live Updates From Larkmoor Web")
        self.assertIn([22, 22], item["pixmaps"])
        self.assertIn("tray icon made late dbus=1", client.trace())
        # The panel restarts: the icon registers with the new watcher.
        watcher.stop()
        os.remove(path)
        watcher = self.watcher = desktop_tools.StatusWatcher(self.desktop, path)
        item = harness.wait_for(lambda: watcher.events("item"), timeout=15, what="the icon registered again")[-1]
        self.assertEqual(item["tooltip"], "VESK! - Live Updates From Larkmoor Web")
        self.assertFalse(self.desktop.window_ids("--name", MAIN))
        self.assertEqual(len(watcher.events("registered")), 1)

    def test_a_session_start_waits_for_a_late_x11_tray_and_shows_the_window_when_none_comes(self):
        client = self.session_start(60000)
        time.sleep(1.5)
        self.desktop.start_tray()
        client.tray_icon_window()
        # trayer restarts: the icon goes back into it.
        self.desktop.tray.terminate()
        self.desktop.tray.wait()
        harness.wait_for(lambda: not client.desktop.window_ids("--class", "Vesk"), what="the icon gone")
        self.desktop.start_tray()
        client.tray_icon_window()
        self.assertFalse(self.desktop.window_ids("--name", MAIN))
        self.assertIn("No notification area yet: waiting up to 60000 ms for one", client.engine_log())
        self.assertIn("The notification area came after", client.engine_log())
        client.stop()

        # No tray host at all: the window after the wait, and the log says why.
        self.desktop.tray.terminate()
        self.desktop.tray.wait()
        client = self.session_start(3000)
        client.main_window()
        self.assertGreater(time.time() - client.started, 2.5)
        self.assertIn("No notification area came within 3000 ms: showing the window", client.engine_log())


if __name__ == "__main__":
    unittest.main()
