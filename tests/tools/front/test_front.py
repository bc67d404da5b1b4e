"""The deployed shape end to end: nginx with the shipped site file in front
of two service processes sharing one PostgreSQL database (the test
cluster), every poll on a new TLS connection as the client makes it."""

import os
import resource
import shutil
import socket
import subprocess
import threading
import time
import unittest

import front

PUSHED = """[flash-sale]
type = offer
priority = 1
activation-text = <b>Flash sale</b> today
activation-new = 0
activation-old = 60
expiration = 1h
deactivation = 2h
"""


class FrontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        database = os.environ.get("VESK_TEST_POSTGRESQL")
        if not database:
            raise unittest.SkipTest("no PostgreSQL test cluster (VESK_TEST_POSTGRESQL)")
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        cls.folder = front.make_folder()
        schema = "front_%d" % os.getpid()
        cls.services = [front.Service(cls.folder, name, database, schema).start()
                        for name in ("first", "second")]
        cls.front = front.Front(cls.folder, [s.port for s in cls.services],
                                sign_up_limit=False).start()

    @classmethod
    def tearDownClass(cls):
        cls.front.stop()
        for service in cls.services:
            service.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def sign_up(self):
        status, xml = self.front.request("POST", "/vesk/confirm", front.SIGN_UP)
        self.assertEqual(200, status)
        self.assertEqual("0", front.field(xml, "status"), xml)
        return front.field(xml, "installId"), front.field(xml, "checksum")

    def poll(self, who):
        status, xml = self.front.request("POST", "/vesk/service", front.poll_body(*who))
        self.assertEqual(200, status)
        return xml

    def test_a_sign_up_and_polls_through_the_front_reach_either_process(self):
        who = self.sign_up()
        for _ in range(4):  # round robin: both processes answer
            self.assertEqual("0", front.field(self.poll(who), "status"))
        # Administration is not served through the front.
        status, _ = self.front.request("GET", "/admin/registrations")
        self.assertEqual(404, status)
        # Request size limit: the front refuses, the service never sees it.
        status, _ = self.front.request("POST", "/vesk/service", "a" * (65 * 1024))
        self.assertEqual(413, status)

    def test_a_thousand_idle_connections_do_not_delay_a_poll(self):
        who = self.sign_up()
        idle = []
        try:
            for i in range(1000):
                s = socket.create_connection(("127.0.0.1", self.front.port), 5)
                if i % 10 == 0:  # some start TLS and stall
                    s.send(b"\x16\x03\x01\x02\x00\x01")
                idle.append(s)
            time.sleep(0.2)
            times = []
            for _ in range(20):
                start = time.monotonic()
                self.assertEqual("0", front.field(self.poll(who), "status"))
                times.append(time.monotonic() - start)
            times.sort()
            print("\npoll beside 1000 idle connections: median %.1f ms, max %.1f ms"
                  % (times[10] * 1000, times[-1] * 1000))
            self.assertLess(times[-1], 0.100)
        finally:
            for s in idle:
                s.close()

    def test_administration_needs_the_credentials_and_is_audited(self):
        first, second = self.services
        self.assertEqual(401, first.get("/admin/published")[0])
        self.assertEqual(401, first.get("/admin/published", {"Authorization": "Bearer wrong"})[0])
        status, text = first.post("/admin/withdraw", "id=nothing-such", front.ADMIN)
        self.assertEqual(404, status, text)
        # The command line, with and without the credentials file.
        command = [front.SERVICE, "admin", "--url", first.url(""), "published"]
        self.assertEqual(1, subprocess.run(command, capture_output=True).returncode)
        done = subprocess.run(command[:2] + ["--credentials", front.write_credentials(self.folder)]
                              + command[2:], capture_output=True)
        self.assertEqual(0, done.returncode, done.stderr)
        status, audit = second.get("/admin/audit", front.ADMIN)
        self.assertEqual(200, status)
        self.assertIn("\tops\twithdraw\t404 id=nothing-such", audit)

    def test_no_acknowledged_sign_up_is_lost_when_a_process_is_killed_during_a_flood(self):
        first, second = self.services
        acknowledged, failed = [], []

        def sign_up_many(count):
            for _ in range(count):
                try:
                    status, xml = self.front.request("POST", "/vesk/confirm", front.SIGN_UP)
                except OSError:
                    failed.append("transport")
                    continue
                if status == 200 and front.field(xml, "status") == "0":
                    acknowledged.append(front.field(xml, "installId"))
                else:
                    failed.append(status)
        workers = [threading.Thread(target=sign_up_many, args=(60,)) for _ in range(6)]
        for worker in workers:
            worker.start()
        time.sleep(0.3)
        second.kill()  # mid-flood, as a crash would
        for worker in workers:
            worker.join()
        second.start()  # as systemd restarts it
        status, listing = first.get("/admin/registrations", front.ADMIN)
        self.assertEqual(200, status)
        stored = {line.split("\t")[0] for line in listing.splitlines()}
        lost = [i for i in acknowledged if i not in stored]
        print("\nsign-up flood: %d acknowledged, %d refused or cut off, %d lost"
              % (len(acknowledged), len(failed), len(lost)))
        self.assertGreater(len(acknowledged), 100)
        self.assertEqual([], lost)

    def test_a_publication_through_one_process_is_served_by_the_other_within_a_second(self):
        who = self.sign_up()
        first, second = self.services
        start = time.monotonic()
        status, text = first.post("/admin/push", PUSHED, front.ADMIN)
        self.assertEqual(200, status, text)

        def served():
            status, xml = second.post("/vesk/service", front.poll_body(*who),
                                      {"Content-Type": "application/x-www-form-urlencoded"})
            return 'id="flash-sale"' in xml
        self.assertTrue(front.wait_for(served, 5, 0.002))
        delay = time.monotonic() - start
        print("\npublication served by the other process after %.1f ms" % (delay * 1000))
        self.assertLess(delay, 1.0)


if __name__ == "__main__":
    unittest.main()
