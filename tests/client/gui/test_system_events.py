"""The real program after the system sleeps and while the network comes and
goes: python-dbusmock's login manager and network manager on a private
system bus, the reference alert service, and the program with the engine's
clock driven from a file (VeskShiftedClock), so that a night asleep moves
the wall clock on while the program's own waits stand still, as in a real
sleep. The service's request log counts the polls; the delays measured are
printed."""

import os
import re
import shutil
import subprocess
import threading
import time
import unittest

import dbus
import dbusmock

import harness

NM_ASLEEP, NM_DISCONNECTED, NM_CONNECTED_GLOBAL = 10, 20, 70
NIGHT = 8 * 3600


class ShiftedClient(harness.RealClient):
    """The real program with its clock file and an enrolled installation,
    started in the notification area (no window, no web engine)."""

    def __init__(self, desktop, service, system_bus):
        super().__init__(desktop, service, start=False)
        self.clock_file = os.path.join(self.dir, "clock")
        self.set_offset(0)
        self.env["VESK_TEST_CLOCK_FILE"] = self.clock_file
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = system_bus
        self.program = os.path.join(harness.BIN, "VeskShiftedClock")
        self.args = ["--hidden"]
        status, answer = service.request("/vesk/confirm", "firstName=Ann&lastName=Lee&email=ann%40example.com"
                                                          "&homeAirport=BOS&consent=1")
        ident = re.search(r"<installId>([^<]+)</installId>", answer).group(1)
        checksum = re.search(r"<checksum>([^<]+)</checksum>", answer).group(1)
        subprocess.run([self.program, "--enroll", ident, checksum], env=self.env, check=True)

    def set_offset(self, seconds):
        with open(self.clock_file + ".new", "w") as f:
            f.write("%d\n" % seconds)
        os.replace(self.clock_file + ".new", self.clock_file)
        time.sleep(0.2)  # the program reads it every 50 ms

    def initial_wait(self):
        found = harness.wait_for(lambda: re.search(r"Polling will start in (\d+) seconds", self.engine_log()),
                                 what="the initial wait")
        return int(found.group(1))


class SystemEventsTest(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()
        cls.bus_address = os.environ["DBUS_SYSTEM_BUS_ADDRESS"]
        cls.logind, cls.logind_obj = cls.spawn_server_template("logind", {}, stdout=subprocess.DEVNULL)
        cls.desktop = harness.Desktop(tray=True)
        cls.service = harness.Service(cls.desktop, catalogue="")
        cls.delays = {}

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        cls.desktop.close()
        cls.logind.terminate()
        cls.logind.wait()
        for name, values in sorted(cls.delays.items()):
            print("measured %s: %s" % (name, ", ".join(v if isinstance(v, str) else "%.1f s" % v
                                                     for v in values)))
        super().tearDownClass()

    def setUp(self):
        self.service.admin("reset", "")
        self.nm = None
        self.client = None

    def tearDown(self):
        if self.client is not None:
            if getattr(self, "_outcome", None) is not None and not self._outcome.success:
                harness.report(self.client, self.service)
                print(self.client.engine_log()[-3000:])
            self.client.stop()
            shutil.rmtree(self.client.data_dir, ignore_errors=True)
        if self.nm is not None:
            self.nm.terminate()
            self.nm.wait()

    # The system's side.
    def start_network_manager(self, state=NM_CONNECTED_GLOBAL):
        self.nm, self.nm_obj = self.spawn_server_template("networkmanager", {"State": dbus.UInt32(state)},
                                                          stdout=subprocess.DEVNULL)

    def network(self, state):
        self.nm_obj.SetGlobalConnectionState(dbus.UInt32(state), dbus_interface=dbusmock.MOCK_IFACE)

    def prepare_for_sleep(self, start):
        self.logind_obj.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b", [start],
                                   dbus_interface=dbusmock.MOCK_IFACE)

    def sleep_for_the_night(self, network_asleep=False):
        """PrepareForSleep(true), the wall clock moved on a night, and
        PrepareForSleep(false); the time of the wake."""
        self.prepare_for_sleep(True)
        if network_asleep:
            self.network(NM_ASLEEP)
        self.offset += NIGHT
        self.client.set_offset(self.offset)
        woke = time.time()
        self.prepare_for_sleep(False)
        return woke

    # The program's side.
    def start_program(self, fault=None):
        """Starts the program until its regular schedule begins late enough
        to stay out of the counts; fault: the service's, from the start on."""
        self.offset = 0
        for _ in range(5):
            self.service.admin("reset", "")
            if fault is not None:
                self.service.fault(fault)
            self.client = ShiftedClient(self.desktop, self.service, self.bus_address)
            self.client.launch()
            self.client.wait_trace("state ")
            if self.client.initial_wait() >= 180:
                return self.client
            self.client.stop()
            shutil.rmtree(self.client.data_dir, ignore_errors=True)
        self.fail("no start with a late enough schedule")

    def polls(self):
        return self.service.count("getMessages")

    def wait_polls(self, count, timeout, since):
        harness.wait_for(lambda: self.polls() >= count, timeout, step=0.1, what="%d polls" % count)
        return time.time() - since

    def measure(self, name, value):
        self.delays.setdefault(name, []).append(value)

    # The cases.
    def test_a_wake_after_a_long_sleep_polls_at_once_and_refreshes_the_page(self):
        self.start_network_manager()
        client = self.start_program()
        self.wait_polls(1, 20, time.time())
        time.sleep(0.5)
        states = len(client.states())
        woke = self.sleep_for_the_night()
        # The page is re-evaluated at once: the refresh reports a state.
        harness.wait_for(lambda: len(client.states()) > states, 2, what="a refresh on waking")
        delay = self.wait_polls(2, 60, woke)
        self.measure("resume to poll", delay)
        self.assertLess(delay, 60)
        time.sleep(1.5)
        self.assertEqual(self.polls(), 2)

    def test_b_a_wake_before_the_network_polls_when_it_is_back(self):
        self.start_network_manager()
        self.start_program()
        self.wait_polls(1, 20, time.time())
        self.sleep_for_the_night(network_asleep=True)
        self.network(NM_DISCONNECTED)
        time.sleep(20)
        self.assertEqual(self.polls(), 1, "no poll while there is no network")
        self.assertFalse([s for s in self.client.states() if "CommError" in s])
        back = time.time()
        self.network(NM_CONNECTED_GLOBAL)
        delay = self.wait_polls(2, 10, back)
        self.measure("network up to poll (after a wake)", delay)
        time.sleep(1.5)
        self.assertEqual(self.polls(), 2)

    def test_c_offline_at_the_due_time_the_poll_waits_for_the_network(self):
        self.start_network_manager(NM_DISCONNECTED)
        self.start_program()
        # The poll due at the start waits; nothing shows an error.
        time.sleep(3)
        self.assertEqual(self.polls(), 0)
        self.assertFalse([s for s in self.client.states() if "CommError" in s])
        back = time.time()
        self.network(NM_CONNECTED_GLOBAL)
        delay = self.wait_polls(1, 10, back)
        self.measure("network up to poll (due while offline)", delay)
        time.sleep(1.5)
        self.assertEqual(self.polls(), 1)

    def test_d_a_flapping_network_brings_no_storm_of_polls(self):
        # Every poll fails, so every return of the network and every wake
        # would want one.
        self.start_network_manager()
        self.start_program(fault="mode=http-status&code=503&action=getMessages&times=1000")
        self.wait_polls(1, 20, time.time())
        self.client.wait_passed("CMainWindow::OnSetCommErrorState", timeout=10)
        # A sampler of its own sees each poll within a tenth of a second,
        # however long the network and sleep calls below take.
        times, done = [], threading.Event()

        def sample(seen=self.polls()):
            while not done.is_set():
                count = self.polls()
                times.extend([time.time()] * (count - seen))
                seen = max(seen, count)
                done.wait(0.05)

        sampler = threading.Thread(target=sample)
        sampler.start()
        start = time.time()
        try:
            for cycle in range(10):
                self.network(NM_DISCONNECTED)
                if cycle % 3 == 0:
                    self.prepare_for_sleep(True)
                    self.prepare_for_sleep(False)
                time.sleep(0.4)
                self.network(NM_CONNECTED_GLOBAL)
                time.sleep(1.1)
        finally:
            done.set()
            sampler.join()
        span = time.time() - start
        polls = len(times)
        self.measure("polls under a flapping network (%.0f s, 10 flaps, 4 wakes)" % span, str(polls))
        self.assertGreaterEqual(polls, 1, "the network's first return polls after the failure")
        self.assertLessEqual(polls, 1 + int(span // 10))
        for earlier, later in zip(times, times[1:]):
            self.assertGreater(later - earlier, 9.5)

    def test_e_without_a_network_manager_the_program_polls_as_before(self):
        self.start_program()
        delay = self.wait_polls(1, 10, self.client.started)
        self.measure("start to poll without a network manager", delay)
        self.assertIn("No network manager: polls run whatever the network.", self.client.engine_log())
        # A short nap: the last poll is recent, the wake asks for nothing.
        self.prepare_for_sleep(True)
        self.client.set_offset(60)
        self.prepare_for_sleep(False)
        time.sleep(4)
        self.assertEqual(self.polls(), 1)


if __name__ == "__main__":
    unittest.main()
