"""Measures the client's footprint under Xvfb with a tray host: memory as
the sum of proportional set sizes over the whole process tree, CPU time of
the tree, the tray icon's latency, and the renderer's release after hiding.
python3 footprint.py [release seconds]"""

import os
import subprocess
import sys
import time

import harness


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


def memory(pid):
    """PSS summed over the tree, and RSS beside it: PSS shares a library's
    pages among all processes that map it, so it falls while other programs
    with the same libraries run; RSS does not."""
    return "%.1f MiB PSS (RSS %.1f MiB), %d processes" % (pss_mib(pid), _rollup_mib(pid, "Rss:"), len(tree(pid)))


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


def main():
    release = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    desktop = harness.Desktop(tray=True)
    client = harness.Client(desktop, window_state="HIDDEN", release_ms=release * 1000)
    try:
        client.tray_icon_window()
        print("tray icon up after %.2f s" % (time.time() - client.started))
        time.sleep(5)
        print("hidden start: " + memory(client.proc.pid))
        cpu0 = cpu_seconds(client.proc.pid)
        time.sleep(60)
        print("idle CPU over 60 s hidden: %.0f ms" % ((cpu_seconds(client.proc.pid) - cpu0) * 1000))
        # A second start asks the first for its window.
        subprocess.run([client.program], env=client.env, timeout=20)
        window = client.main_window()
        time.sleep(6)
        print("shown: " + memory(client.proc.pid))
        # Closing the window hides it.
        desktop.close_window(window)
        hidden_at = time.time()
        try:
            harness.wait_for(lambda: not renderers(client.proc.pid), timeout=release + 60, step=0.5,
                             what="renderer to end")
            print("renderer gone %.1f s after hiding" % (time.time() - hidden_at))
            time.sleep(3)
            print("hidden again: " + memory(client.proc.pid))
        except AssertionError:
            print("renderer still running %d s after closing the window" % (release + 60))
    finally:
        client.stop()
        desktop.close()


if __name__ == "__main__":
    main()
