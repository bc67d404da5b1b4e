"""The tray side of the program with the driven engine under Xvfb with
trayer: the icon's arrival, the menu's rules, opening from the tray, no
tray host, a second start, the saved position, closing the window (the web
view's renderer goes while it is hidden) and Exit."""

import os
import subprocess
import time
import unittest

import footprint
import harness


class TrayTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=True)
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.stop()
        self.desktop.close()

    def start(self, **kw):
        client = harness.Client(self.desktop, **kw)
        self.clients.append(client)
        return client

    def test_hidden_start_puts_the_icon_up_quickly_and_the_tray_opens_the_window(self):
        client = self.start(window_state="HIDDEN")
        client.tray_icon_window()
        latency = time.time() - client.started
        print("tray icon up after %.2f s" % latency)
        # Generous: the suite may run on a loaded machine; the footprint
        # script measures the latency on a quiet one.
        self.assertLess(latency, 10.0)
        time.sleep(1)
        self.assertFalse(self.desktop.window_ids("--name", "^VESK! - Live Updates"))
        icon = client.tray_icon_window()
        x, y, w, h = client.geometry(icon)
        self.desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
        self.desktop.xdotool("click", 1)
        client.main_window()
        self.assertIn("ClearNewMessageState", client.engine_calls())

    def test_session_start_stays_in_the_tray_and_keeps_the_saved_state(self):
        client = self.start(window_state="VISIBLE", args=["--hidden"])
        client.tray_icon_window()
        time.sleep(1)
        self.assertFalse(self.desktop.window_ids("--name", "^VESK! - Live Updates"))
        client.open_menu()
        self.desktop.xdotool("key", "x")
        client.proc.wait(60)
        self.assertIn("Main Window State=VISIBLE", client.settings())

    def test_menu_offers_connect_now_only_with_the_attention_icon(self):
        client = self.start(window_state="HIDDEN")
        for callback, connect in (("AsyncSetNormalState", "0"), ("AsyncSetCommErrorState", "1"),
                                  ("AsyncSetNewMessageState", "0"), ("AsyncNotRegistered", "1")):
            with self.subTest(callback=callback):
                client.fire(callback)
                client.wait_state(callback.replace("Async", "").replace("NotRegistered", "VeskNotRegistered"))
                line = client.open_menu()
                self.assertIn("connect=" + connect, line)
                client.close_menu()
        # Connect Now from the menu wakes the engine once.
        client.open_menu()
        client.choose("Up", "Up", "Up", "Up", "Return")
        harness.wait_for(lambda: "PollServer" in client.engine_calls(), what="poll")
        time.sleep(1)
        self.assertEqual(client.engine_calls().count("PollServer"), 1)

    def test_without_a_tray_host_the_window_shows_and_the_icon_comes_with_the_host(self):
        self.desktop.tray.terminate()
        self.desktop.tray.wait()
        time.sleep(0.5)
        client = self.start(window_state="HIDDEN")
        client.main_window()
        self.desktop.start_tray()
        client.tray_icon_window(timeout=60)

    def test_second_start_brings_the_first_window_forward_and_ends(self):
        first = self.start(window_state="HIDDEN")
        first.tray_icon_window()
        time.sleep(1)
        self.assertFalse(self.desktop.window_ids("--name", "^VESK! - Live Updates"))
        second = subprocess.run([first.program], env=first.env, timeout=60, capture_output=True)
        self.assertEqual(second.returncode, 0)
        first.main_window()
        self.assertEqual(first.engine_calls().count("StartEngine"), 1)

    def test_a_killed_client_does_not_block_the_next_start(self):
        first = self.start(window_state="HIDDEN")
        first.tray_icon_window()
        first.proc.kill()
        first.proc.wait()
        second = self.start(window_state="HIDDEN")
        second.tray_icon_window()
        self.assertIsNone(second.proc.poll())

    def test_saved_position_is_clamped_to_the_screen(self):
        for left, expected in ((5000, 0), (900, 1024 - 586)):
            with self.subTest(left=left):
                data = os.path.join(self.desktop.env["XDG_DATA_HOME"], "Larkmoor Zerazori", "Vesk", "Vesk.dat")
                if os.path.exists(data):
                    os.remove(data)
                client = self.start(left=left, top=20)
                window = client.main_window()
                self.assertEqual(client.geometry(window)[0], expected)
                client.stop()

    def test_closing_hides_the_window_and_its_renderer_goes_until_it_shows_again(self):
        client = self.start(window_state="VISIBLE", release_ms=1000)
        window = client.main_window()
        client.wait_trace("page loaded ok=1")
        self.assertTrue(footprint.renderers(client.proc.pid))
        client.desktop.close_window(window)
        harness.wait_for(lambda: not self.desktop.window_ids("--name", "^VESK! - Live Updates"),
                         what="window hidden")
        harness.wait_for(lambda: not footprint.renderers(client.proc.pid), timeout=60, what="renderer gone")
        self.assertIsNone(client.proc.poll())
        # The tray brings it back with its page.
        loads = client.count_trace("page loaded ok=1")
        icon = client.tray_icon_window()
        x, y, w, h = client.geometry(icon)
        self.desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
        self.desktop.xdotool("click", 1)
        client.main_window()
        client.wait_trace("page loaded ok=1", loads + 1)
        self.assertTrue(footprint.renderers(client.proc.pid))

    def test_exit_from_the_menu_stops_the_engine_and_saves_the_window(self):
        client = self.start(window_state="VISIBLE", left=100, top=50)
        client.main_window()
        client.open_menu()
        self.desktop.xdotool("key", "x")
        client.proc.wait(60)
        self.assertIn("StopEngine", client.engine_calls())
        settings = client.settings()
        self.assertIn("Main Window State=VISIBLE", settings)
        self.assertIn("Main Window Left=100", settings)
        self.assertIn("Main Window Top=50", settings)


if __name__ == "__main__":
    unittest.main()
