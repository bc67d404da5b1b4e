"""Measures the client's footprint under Xvfb with a tray host, beside two
feed readers from Debian that also live in the tray (rssguard, quiterss):
RSS summed over each program's process tree and its process count when
started hidden, with the window shown and 60 s after hiding it, the latency
from exec to tray icon and from a tray click to the page shown.

Each peer runs with a fresh home and two local feeds, served from loopback
inside a private network namespace (unshare -n, as root), so nothing leaves
the machine. RSS, not PSS: PSS shares a library's pages among all processes
that map it, so it moves with whatever else runs.

python3 footprint.py [--release S] [--after S] [--rounds N] [--no-peers]"""

import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

import harness
import pages


def tree(pid):
    pids, todo = [], [pid]
    while todo:
        p = todo.pop()
        pids.append(p)
        try:
            with open("/proc/%d/task/%d/children" % (p, p)) as f:
                todo += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return pids


def renderers(pid):
    """The web engine's renderer processes in the tree (its zygotes stay as
    long as the engine is loaded)."""
    found = []
    for p in tree(pid):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as f:
                if b"--type=renderer" in f.read():
                    found.append(p)
        except OSError:
            pass
    return found


def _rollup_mib(pid, field):
    total = 0
    for p in tree(pid):
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for line in f:
                    if line.startswith(field):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024.0


def pss_mib(pid):
    return _rollup_mib(pid, "Pss:")


def rss_mib(pid):
    return _rollup_mib(pid, "Rss:")


def memory(pid):
    """RSS summed over the tree and the tree's process count."""
    return "%.0f MiB, %d" % (rss_mib(pid), len(tree(pid)))


def cpu_seconds(pid):
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    for p in tree(pid):
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / ticks


def icon_window(desktop, name, timeout=60):
    """A program's icon window embedded in the tray host, by the instance
    part of its WM_CLASS."""
    def find():
        for w in desktop.window_ids("--classname", name):
            out = desktop.xdotool("getwindowgeometry", "--shell", w)
            values = dict(l.split("=") for l in out.split() if "=" in l)
            if 4 < int(values.get("WIDTH", 0)) <= 64 and 4 < int(values.get("HEIGHT", 0)) <= 64:
                return w, int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        return None
    return harness.wait_for(find, timeout, step=0.02, what=name + " tray icon")


def click_icon(desktop, name):
    _, x, y, w, h = icon_window(desktop, name)
    desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
    clicked = time.time()
    desktop.xdotool("click", 1)
    return clicked


def big_windows(desktop, name):
    found = []
    for w in desktop.window_ids("--classname", name):
        out = desktop.xdotool("getwindowgeometry", "--shell", w)
        values = dict(l.split("=") for l in out.split() if "=" in l)
        if int(values.get("WIDTH", 0)) > 200 and int(values.get("HEIGHT", 0)) > 150:
            found.append(w)
    return found


class Row:
    def __init__(self, name):
        self.name = name
        self.values = {}

    def set(self, key, value):
        self.values.setdefault(key, []).append(value)
        print("  %s: %s = %s" % (self.name, key, value), flush=True)


KEYS = ["exec -> tray icon", "RSS hidden after start", "tray click -> page shown",
        "RSS with the window shown", "RSS %d s after hiding", "tray click -> page shown, after release",
        "tray click -> page shown, within the delay"]


def measure_vesk(row, release, after):
    desktop = harness.Desktop(tray=True)
    client = harness.Client(desktop, window_state="HIDDEN", release_ms=release * 1000)
    try:
        client.tray_icon_window()
        row.set(KEYS[0], "%.2f s" % (time.time() - client.started))
        images = client.program_dir + "/Images"
        client.page(pages.headlines_page(images, pages.SAMPLE_FEATURED, pages.SAMPLE_ORDINARY))
        client.fire("AsyncOnHeadlineChange", False)
        client.fire("AsyncSetNormalState")
        client.wait_state("SetNormalState")
        time.sleep(5)
        row.set(KEYS[1], memory(client.proc.pid))

        def show():
            """Tray click to the page loaded, or to the window mapped when it
            shows the page it kept."""
            mark = client.mark()
            x, y, w, h = client.geometry(client.tray_icon_window())
            desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
            clicked = time.time()
            desktop.xdotool("click", 1)
            mapped = None
            while time.time() - clicked < 30 and (mapped is None or time.time() - clicked < mapped + 3):
                if "page loaded ok=1" in client.trace()[mark:]:
                    return "%.2f s" % (time.time() - clicked)
                if mapped is None and desktop.window_ids("--name", "^VESK! - Live Updates"):
                    mapped = time.time() - clicked
                time.sleep(0.005)
            if mapped is None:
                raise AssertionError("the window did not show")
            return "%.2f s (window mapped, page kept)" % mapped

        def hide():
            desktop.close_window(client.main_window())
            harness.wait_for(lambda: not desktop.window_ids("--name", "^VESK! - Live Updates"), what="hidden")

        row.set(KEYS[2], show())
        time.sleep(6)
        row.set(KEYS[3], memory(client.proc.pid))
        hide()
        time.sleep(after)
        row.set(KEYS[4] % after, memory(client.proc.pid))
        row.set(KEYS[5], show())
        time.sleep(2)
        hide()
        time.sleep(1)
        row.set(KEYS[6], show())
    finally:
        client.stop()
        desktop.close()


FEED = ('<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>Local feed %d</title>'
        '<link>http://127.0.0.1:%d/</link><description>Feed %d</description>%s</channel></rss>')
ITEM = ('<item><title>Item %d of feed %d</title><link>http://127.0.0.1:%d/item%d-%d.html</link>'
        '<description>Text of item %d.</description><guid>f%d-%d</guid>'
        '<pubDate>Thu, 24 Dec 2026 10:%02d:00 GMT</pubDate></item>')
PORT = 8765


def write_feeds(folder):
    os.makedirs(folder)
    for n in (1, 2):
        items = "".join(ITEM % (i, n, PORT, n, i, i, n, i, i) for i in range(20))
        with open(os.path.join(folder, "feed%d.xml" % n), "w") as f:
            f.write(FEED % (n, PORT, n, items))


def prepare_rssguard(home):
    """A fresh home: the tray icon on, started hidden, updates at start, and
    a standard account with the two local feeds in its database (made by a
    first start, as the program itself creates it)."""
    config = os.path.join(home, ".config", "RSS Guard 4", "config")
    os.makedirs(config)
    with open(os.path.join(config, "config.ini"), "w") as f:
        f.write("[main]\nfirst_run=false\nfirst_run_4.0.4=false\n\n[gui]\nstart_hidden=true\n"
                "use_tray_icon=true\n\n[feeds]\nfeeds_update_on_startup=true\n"
                "feeds_update_on_startup_delay=0\n")
    return os.path.join(home, ".config", "RSS Guard 4", "database", "database.db")


def add_rssguard_feeds(db):
    c = sqlite3.connect(db)
    c.execute("insert into Accounts(id, type, proxy_type) values (1, 'std-rss', 0)")
    for n in (1, 2):
        c.execute("insert into Feeds(id, title, description, date_created, category, source, update_type,"
                  " update_interval, account_id, custom_id, custom_data) values (?,?,?,?,?,?,?,?,?,?,?)",
                  (n, "Local feed %d" % n, "", 0, -1, "http://127.0.0.1:%d/feed%d.xml" % (PORT, n), 1, 15, 1,
                   str(n), '{"encoding":"UTF-8","source_type":0,"type":1}'))
    c.commit()
    c.close()


def prepare_quiterss(home):
    config = os.path.join(home, ".config", "QuiteRss")
    os.makedirs(config)
    with open(os.path.join(config, "QuiteRss.ini"), "w") as f:
        f.write("[Settings]\nshowSplashScreen=false\nshowTrayIcon=true\nstartingTray=true\n"
                "minimizingTray=true\nclosingTray=true\nsingleClickTray=true\nupdateFeedsStartUp=true\n")
    return os.path.join(home, ".local", "share", "QuiteRss", "QuiteRss", "feeds.db")


def add_quiterss_feeds(db):
    c = sqlite3.connect(db)
    for n in (1, 2):
        c.execute("insert into feeds(id, text, title, xmlUrl, htmlUrl, parentId, rowToParent, updateOnStartup)"
                  " values (?,?,?,?,?,0,?,1)",
                  (n, "Local feed %d" % n, "Local feed %d" % n, "http://127.0.0.1:%d/feed%d.xml" % (PORT, n),
                   "http://127.0.0.1:%d/" % PORT, n - 1))
    c.commit()
    c.close()


PEERS = {"rssguard": (prepare_rssguard, add_rssguard_feeds),
         "quiterss": (prepare_quiterss, add_quiterss_feeds)}


class Peer:
    """A peer program in a network namespace of its own with only loopback,
    beside a web server for its two feeds."""

    def __init__(self, desktop, name, root):
        self.desktop, self.name = desktop, name
        self.home = os.path.join(root, name)
        os.makedirs(self.home)
        write_feeds(os.path.join(self.home, "feeds"))
        self.env = dict(desktop.env)
        self.env.update({"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                         "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                         "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                         # The web engine's sandbox refuses root, as in the client.
                         "QTWEBENGINE_DISABLE_SANDBOX": "1"})
        # The session bus listens on an abstract socket, which a network
        # namespace does not reach: the peers run without one (their tray
        # icons then use the XEmbed tray, as the client's do).
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.proc = None

    def launch(self, seconds=None):
        script = ("ip link set lo up && cd feeds && (python3 -m http.server %d --bind 127.0.0.1 "
                  ">/dev/null 2>&1 &) && cd .. && exec %s%s" % (PORT, "timeout %d " % seconds if seconds else "",
                                                              self.name))
        self.started = time.time()
        self.log = open(os.path.join(self.home, "stderr.txt"), "a")
        self.proc = subprocess.Popen(["unshare", "-n", "sh", "-c", script], cwd=self.home, env=self.env,
                                     stdout=self.log, stderr=self.log)

    def pid(self):
        """The program itself, below unshare and the shell."""
        def find():
            for p in tree(self.proc.pid):
                try:
                    with open("/proc/%d/comm" % p) as f:
                        if f.read().strip() == self.name[:15]:
                            return p
                except OSError:
                    pass
            return None
        return harness.wait_for(find, 30, what=self.name + " process")

    def stop(self):
        if self.proc is None:
            return
        for p in reversed(tree(self.proc.pid)):
            try:
                os.kill(p, 15)
            except OSError:
                pass
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            for p in tree(self.proc.pid):
                try:
                    os.kill(p, 9)
                except OSError:
                    pass
            self.proc.wait()
        self.log.close()
        self.proc = None


def measure_peer(row, name, after):
    desktop = harness.Desktop(tray=True)
    root = tempfile.mkdtemp(prefix="peers-", dir=desktop.root)
    prepare, add_feeds = PEERS[name]
    peer = Peer(desktop, name, root)
    try:
        db = prepare(peer.home)
        # A first start makes the database; the feeds go into it.
        peer.launch(seconds=8)
        peer.proc.wait(60)
        peer.log.close()
        add_feeds(db)
        peer.launch()
        pid = peer.pid()
        icon_window(desktop, name)
        row.set(KEYS[0], "%.2f s" % (time.time() - peer.started))
        time.sleep(20)  # the start-up update of both feeds
        row.set(KEYS[1], memory(pid))
        clicked = click_icon(desktop, name)
        harness.wait_for(lambda: big_windows(desktop, name), what=name + " window")
        row.set(KEYS[2], "%.2f s (window mapped)" % (time.time() - clicked))
        time.sleep(6)
        row.set(KEYS[3], memory(pid))
        for w in big_windows(desktop, name):
            desktop.close_window(w)
        harness.wait_for(lambda: not big_windows(desktop, name), what=name + " hidden")
        time.sleep(after)
        row.set(KEYS[4] % after, memory(pid))
    except AssertionError:
        for w in desktop.window_ids("--class", "."):
            sys.stderr.write("window %d %s %s\n" % (w, desktop.xdotool("getwindowname", w).strip(),
                                                     desktop.xdotool("getwindowgeometry", "--shell", w).split()))
        with open(os.path.join(peer.home, "stderr.txt"), errors="replace") as f:
            sys.stderr.write("".join(f.readlines()[-15:]))
        raise
    finally:
        peer.stop()
        desktop.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--release", type=int, default=30, help="seconds the client keeps its view")
    parser.add_argument("--after", type=int, default=60, help="seconds after hiding to measure")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--no-peers", action="store_true")
    args = parser.parse_args()
    names = ["VESK!"] + ([] if args.no_peers else [n for n in PEERS if shutil.which(n)])
    if not args.no_peers and os.geteuid() != 0:
        sys.exit("the peers run in a network namespace of their own: run as root, or with --no-peers")
    rows = {n: Row(n) for n in names}
    # Interleaved rounds, so that a busy spell of the machine falls on all.
    for _ in range(args.rounds):
        for n in names:
            print("measuring " + n, flush=True)
            if n == "VESK!":
                measure_vesk(rows[n], args.release, args.after)
            else:
                measure_peer(rows[n], n, args.after)
    keys = [k % args.after if "%d" in k else k for k in KEYS]
    print("\n| figure | " + " | ".join(names) + " |")
    print("|---|" + "---|" * len(names))
    for key in keys:
        print("| %s | %s |" % (key, " | ".join(" / ".join(rows[n].values.get(key, ["-"])) for n in names)))


if __name__ == "__main__":
    main()
