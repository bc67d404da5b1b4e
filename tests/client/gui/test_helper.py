"""The browser helper process behind the window's web view: it ends a while
after the window hides and leaves the client alone in its process tree, it
dies with the client, and one that crashes or hangs is replaced on the next
show without taking the client down."""

import os
import signal
import sys
import time
import unittest

import enrollment
import footprint
import harness
import pages


def helper_pids(client):
    return [int(l.split("pid=")[1]) for l in client.trace() if l.startswith("browser helper started")]


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class HelperTest(unittest.TestCase):
    def setUp(self):
        self.desktop = harness.Desktop(tray=True)
        self.client = None

    def tearDown(self):
        if self.client is not None:
            self.client.stop()
        self.desktop.close()

    def start(self, **kw):
        self.client = harness.Client(self.desktop, **kw)
        self.window = self.client.main_window()
        self.client.wait_trace("page loaded ok=1")
        return self.client

    def hide(self):
        self.desktop.close_window(self.window)
        harness.wait_for(lambda: not self.desktop.window_ids("--name", "^VESK! - Live Updates"),
                         what="window hidden")

    def show_from_tray(self):
        icon = self.client.tray_icon_window()
        x, y, w, h = self.client.geometry(icon)
        self.desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
        self.desktop.xdotool("click", 1)
        self.window = self.client.main_window()

    def test_the_helper_ends_after_the_hide_delay_and_the_client_is_alone_again(self):
        client = self.start(release_ms=1500)
        pid = helper_pids(client)[-1]
        self.assertIn(pid, footprint.tree(client.proc.pid))
        self.hide()
        harness.wait_for(lambda: footprint.tree(client.proc.pid) == [client.proc.pid], timeout=60,
                         what="client alone in its tree")
        self.assertIn("browser helper stopped", client.trace())
        self.assertFalse(alive(pid))
        loads = client.count_trace("page loaded ok=1")
        self.show_from_tray()
        client.wait_trace("page loaded ok=1", loads + 1)
        self.assertNotEqual(helper_pids(client)[-1], pid)

    def test_a_helper_that_crashed_while_hidden_leaves_the_client_running_and_is_replaced_on_the_next_show(self):
        client = self.start(release_ms=60000)
        pid = helper_pids(client)[-1]
        # Shown again within the delay, the same helper goes on.
        self.hide()
        self.show_from_tray()
        self.assertEqual(helper_pids(client), [pid])
        self.hide()
        os.kill(pid, signal.SIGKILL)
        client.wait_trace("browser helper gone")
        self.assertIsNone(client.proc.poll())
        # The tray and the engine go on; no helper starts while hidden.
        client.fire("AsyncSetCommErrorState")
        client.wait_state("SetCommErrorState")
        self.assertEqual(helper_pids(client), [pid])
        loads = client.count_trace("page loaded ok=1")
        self.show_from_tray()
        client.wait_trace("page loaded ok=1", loads + 1)
        self.assertEqual(len(helper_pids(client)), 2)
        self.assertNotEqual(helper_pids(client)[-1], pid)

    def test_a_killed_renderer_and_a_killed_helper_are_replaced_while_the_window_shows(self):
        client = self.start(release_ms=60000)
        mark = client.mark()
        client.page(pages.headlines_page(client.program_dir + "/Images", pages.SAMPLE_FEATURED,
                                         pages.SAMPLE_ORDINARY))
        client.fire("AsyncOnHeadlineChange", False)
        client.fire("AsyncSetNormalState")
        client.wait_page_loaded(mark)
        drawn = self.desktop.wait_colour_count(self.window, enrollment.FEATURED_FILL, 500) // 2
        for what in ("renderer", "helper"):
            with self.subTest(killed=what):
                loads = client.count_trace("page loaded ok=1")
                helpers = helper_pids(client)
                pid = footprint.renderers(helpers[-1])[0] if what == "renderer" else helpers[-1]
                os.kill(pid, signal.SIGKILL)
                killed = time.time()
                client.wait_trace("page loaded ok=1", loads + 1)
                self.desktop.wait_colour_count(self.window, enrollment.FEATURED_FILL, drawn)
                sys.stderr.write("%s killed: page drawn again after %.2f s\n" % (what, time.time() - killed))
                self.assertIsNone(client.proc.poll())
        self.assertEqual(len(helper_pids(client)), 2)
        self.assertIn("The page's renderer was killed (9); the page is loaded again", client.engine_log())
        self.assertEqual(client.engine_log().count("The page's renderer"), 1)

    def test_a_hung_helper_is_replaced_when_the_window_shows(self):
        client = self.start(release_ms=60000, extra_env={"VESK_BROWSER_ANSWER_MS": "1000"})
        pid = helper_pids(client)[-1]
        self.hide()
        os.kill(pid, signal.SIGSTOP)
        loads = client.count_trace("page loaded ok=1")
        self.show_from_tray()
        client.wait_trace("browser helper gone: does not answer")
        client.wait_trace("page loaded ok=1", loads + 1)
        harness.wait_for(lambda: not alive(pid), what="hung helper killed")
        self.assertNotEqual(helper_pids(client)[-1], pid)
        self.assertIsNone(client.proc.poll())

    def test_tab_goes_through_the_page_out_to_the_window_and_shift_tab_back_to_its_last_link(self):
        client = self.start()
        mark = client.mark()
        client.page("<p><a href='https://a.example/one'>one</a> <a href='https://a.example/two'>two</a></p>")
        client.fire("AsyncOnHeadlineChange", False)
        client.fire("AsyncSetNormalState")
        client.wait_state("SetNormalState")
        client.wait_page_loaded(mark)
        # A click on an empty part of the page gives it the keyboard.
        self.desktop.xdotool("windowfocus", "--sync", self.window)
        x, y, _, _ = client.geometry(self.window)
        self.desktop.xdotool("mousemove", "--sync", x + 200, y + 300)
        self.desktop.xdotool("click", 1)
        time.sleep(0.3)
        for key in ("Tab", "Tab", "Tab"):
            self.desktop.xdotool("key", key)
            time.sleep(0.2)
        client.wait_trace("browser focus left next")
        self.desktop.xdotool("key", "shift+Tab")
        client.wait_trace("browser focus in last")
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")
        harness.wait_for(client.opened, what="opened link")
        self.assertEqual(client.opened(), ["https://a.example/two"])

    def test_the_display_option_reaches_the_helper_and_an_orderly_exit_ends_it_first(self):
        # DISPLAY names no display: only the option does.
        client = self.start(args=["-display", self.desktop.display], extra_env={"DISPLAY": ":9999"})
        pid = helper_pids(client)[-1]
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            arguments = f.read().split(b"\0")
        self.assertEqual(arguments[arguments.index(b"-display") + 1], self.desktop.display.encode())
        client.proc.terminate()
        self.assertEqual(client.proc.wait(30), 0)
        self.assertFalse(alive(pid))
        client.stop()
        with open(os.path.join(client.dir, "stderr.txt")) as f:
            self.assertNotIn("QProcess: Destroyed while process", f.read())

    def test_the_helper_dies_with_the_client(self):
        client = self.start()
        pid = helper_pids(client)[-1]
        client.proc.kill()
        client.proc.wait()
        harness.wait_for(lambda: not alive(pid), timeout=30, what="helper gone with the client")


if __name__ == "__main__":
    unittest.main()
