"""The screenshot pipeline behind scripts/screenshots.sh and
scripts/run.sh --screenshot: the pictures asked for, under the names asked
for, of the window and of the screen's upper part."""

import os
import subprocess
import sys
import tempfile
import unittest

import harness

HERE = os.path.dirname(os.path.abspath(__file__))


def size(path):
    return subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True, text=True,
                          check=True).stdout


class ScreenshotsTest(unittest.TestCase):
    def test_the_shots_asked_for_are_taken_under_their_names(self):
        with tempfile.TemporaryDirectory() as out:
            result = subprocess.run([sys.executable, os.path.join(HERE, "screenshots.py"), "--bin", harness.BIN,
                                     out, "signup-filled=2-filled", "tray-menu"],
                                    capture_output=True, text=True, timeout=600)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertEqual(sorted(os.listdir(out)), ["2-filled.png", "tray-menu.png"])
            window = size(os.path.join(out, "2-filled.png"))
            self.assertRegex(window, r"^\d+x\d+$")
            self.assertNotEqual(window, "1024x460")
            self.assertEqual(size(os.path.join(out, "tray-menu.png")), "1024x460")

    def test_an_unknown_shot_is_refused_before_anything_starts(self):
        result = subprocess.run([sys.executable, os.path.join(HERE, "screenshots.py"), "--bin", harness.BIN,
                                 tempfile.gettempdir(), "signup-form", "sign-up"],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 2)
        self.assertIn("no shot 'sign-up'", result.stderr)


if __name__ == "__main__":
    unittest.main()
