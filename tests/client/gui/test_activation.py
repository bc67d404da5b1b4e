"""A second start of the program hands its launcher's startup id to the
first one, which asks the window manager to bring its window forward with
the time of that launch and ends the launcher's startup feedback; where the
desktop keeps the focus elsewhere and only marks the window, the log says
so. The window manager's and the launcher's side is a stand-in under Xvfb
(fake_activation_peer.py)."""

import os
import subprocess
import sys
import unittest

import desktop_tools
import harness


class Peer(desktop_tools.StandIn):
    """The stand-in window manager and launcher (fake_activation_peer.py)."""

    def __init__(self, desktop, name, refuse=False):
        super().__init__(desktop, "fake_activation_peer.py", os.path.join(desktop.root, name),
                         *(["--refuse"] if refuse else []), python=sys.executable, what="activation peer")


class ActivationTest(unittest.TestCase):
    def test_a_second_start_hands_on_its_startup_id_and_the_log_tells_when_the_window_is_only_marked(self):
        desktop = harness.Desktop(tray=True)
        first = harness.Client(desktop, window_state="HIDDEN")
        try:
            first.tray_icon_window()
            peer = Peer(desktop, "accepting.jsonl")
            env = dict(first.env, DESKTOP_STARTUP_ID="launcher-7_TIME123456")
            env.pop("XDG_ACTIVATION_TOKEN", None)
            self.assertEqual(subprocess.run([first.program], env=env, timeout=60).returncode, 0)
            window = first.main_window()
            first.wait_trace("activation active=1")
            request = harness.wait_for(lambda: peer.events("activate"), what="activation request")[0]
            self.assertEqual((request["window"], request["source"], request["time"]), (window, 1, 123456))
            self.assertIn('remove: ID="launcher-7_TIME123456"', [e["message"] for e in peer.events("startup")])
            peer.stop()

            # A desktop that keeps the focus where it is and marks the window;
            # a launcher that hands on an activation token instead.
            peer = Peer(desktop, "refusing.jsonl", refuse=True)
            env = dict(first.env, XDG_ACTIVATION_TOKEN="panel-2_TIME200")
            env.pop("DESKTOP_STARTUP_ID", None)
            self.assertEqual(subprocess.run([first.program], env=env, timeout=60).returncode, 0)
            first.wait_trace("activation active=0")
            self.assertEqual(peer.events("activate")[0]["time"], 200)
            self.assertIn("The desktop did not bring the window forward for the later start (startup id "
                          "panel-2_TIME200): it only marks it as urgent", first.engine_log())
            self.assertEqual(first.engine_calls().count("StartEngine"), 1)
        finally:
            first.stop()
            desktop.close()


if __name__ == "__main__":
    unittest.main()
