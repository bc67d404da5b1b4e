#!/usr/bin/env python3
"""Load benchmark of the deployed shape: nginx (the shipped site file) in
front of service processes on one PostgreSQL database (a private cluster),
every poll a new TLS connection ("Connection: close"), driven by wrk; beside
it, the same nginx serving the same answer as a static file with the same
TLS settings. Reports polls/s, polls/s per core of server CPU (nginx +
service + PostgreSQL, from /proc) and latency percentiles.

    bench/front/front_bench.py [--seconds 5] [--connections 50] [--threads 2]
                               [--processes 2] [--installations 200]
                               [--nginx-workers 2] [--rates 2000,4000,5600] [--workers 8]

With --rates, vesk_front_load (bench/front/FrontLoad.cpp) drives both at
each fixed rate in turn, starting polls on schedule and measuring latency
from the scheduled start; without it, wrk drives them as fast as its
connections go.

Needs a debug or release build (VESK_BIN_DIR, default build/debug/bin),
nginx, wrk and the PostgreSQL server programs."""

import argparse
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "tools", "front"))

import front  # noqa: E402

CLUSTER = os.path.join(ROOT, "scripts", "pg-test-cluster.sh")
DRIVER = os.path.join(front.BIN, "vesk_front_load")
TICKS = os.sysconf("SC_CLK_TCK")


def processes():
    """pid -> (ppid, cpu seconds) of every process."""
    table = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the command: state, ppid, ... utime (14th), stime (15th),
        # cutime, cstime of the whole stat line.
        table[int(name)] = (int(fields[1]), (int(fields[11]) + int(fields[12])) / TICKS)
    return table


def tree_cpu(roots):
    """CPU seconds used so far by the roots and all their descendants."""
    table = processes()
    children = {}
    for pid, (ppid, _) in table.items():
        children.setdefault(ppid, []).append(pid)
    total, todo, seen = 0.0, list(roots), set()
    while todo:
        pid = todo.pop()
        if pid in seen or pid not in table:
            continue
        seen.add(pid)
        total += table[pid][1]
        todo.extend(children.get(pid, []))
    return total


def wrk(url, seconds, connections, threads, script):
    out = subprocess.run(["wrk", "-t%d" % threads, "-c%d" % connections, "-d%ds" % seconds,
                          "--latency", "-s", script, url],
                         capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))

    def percentile(p):
        match = re.search(r"\s%s%%\s+([\d.]+)(us|ms|s)" % p, out)
        value, unit = float(match.group(1)), match.group(2)
        return value * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    socket_errors = re.search(r"Socket errors: ([^\n]+)", out)
    return {"rate": rate, "p50": percentile(50), "p99": percentile(99),
            "non2xx": int(errors.group(1)) if errors else 0,
            "socket": socket_errors.group(1) if socket_errors else "none"}


def fixed_rate(port, rate, seconds, workers, bodies, ca, expect):
    """One run of vesk_front_load: its key=value line as a dict, and the
    driver's own CPU seconds."""
    argv = [DRIVER, "--port", str(port), "--rate", str(rate), "--seconds", str(seconds),
            "--workers", str(workers), "--ca", ca, "--expect", expect]
    argv += ["--path", "/vesk/service", "--bodies", bodies] if bodies else ["--path", "/answer.xml"]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(argv, capture_output=True, text=True, check=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    result = {}
    for pair in out.split():
        key, value = pair.split("=", 1)
        result[key] = float(value)
    result["driver_cpu"] = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=int, default=5)
    parser.add_argument("--connections", type=int, default=50)
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--processes", type=int, default=2)
    parser.add_argument("--installations", type=int, default=200)
    parser.add_argument("--nginx-workers", type=int, default=2)
    parser.add_argument("--upstream-keepalive", type=int,
                        help="idle connections to the service per nginx worker (the site's keepalive)")
    parser.add_argument("--rates", help="fixed rates (polls/s, comma-separated) for vesk_front_load")
    parser.add_argument("--workers", type=int, default=8, help="vesk_front_load's processes")
    args = parser.parse_args()

    folder = front.make_folder()
    cluster = os.path.join(folder, "postgresql")
    database = subprocess.run(["bash", CLUSTER, "start", cluster], capture_output=True,
                              text=True, check=True).stdout.strip()
    services, nginx = [], None
    try:
        services = [front.Service(folder, "service%d" % i, database, "bench",
                                  ["--rate-limit", "0"]).start()
                    for i in range(args.processes)]
        nginx = front.Front(folder, [s.port for s in services], sign_up_limit=False)
        static_port = front.free_port()
        static_root = os.path.join(folder, "static")
        os.makedirs(static_root)
        nginx.set_extra("""server {
    listen 127.0.0.1:%d ssl;
    ssl_certificate %s;
    ssl_certificate_key %s;
    ssl_protocols TLSv1.2 TLSv1.3;
    ssl_ecdh_curve X25519:prime256v1;
    ssl_session_cache shared:vesk_tls:64m;
    ssl_session_timeout 35m;
    keepalive_timeout 5s;
    location / { root %s; default_type text/xml; }
}
""" % (static_port, nginx.ca, nginx.ca.replace(".pem", ".key"), static_root))
        config = os.path.join(folder, "nginx.conf")
        with open(config) as f:
            text = f.read()
        with open(config, "w") as f:
            f.write(text.replace("worker_processes 2;", "worker_processes %d;" % args.nginx_workers))
        if args.upstream_keepalive:
            site = os.path.join(folder, "site.conf")
            with open(site) as f:
                text = f.read()
            with open(site, "w") as f:
                f.write(re.sub(r"keepalive \d+;", "keepalive %d;" % args.upstream_keepalive, text))
        nginx.start()

        who = []
        for _ in range(args.installations):
            status, xml = nginx.request("POST", "/vesk/confirm", front.SIGN_UP)
            who.append((front.field(xml, "installId"), front.field(xml, "checksum")))
        status, answer = nginx.request("POST", "/vesk/service", front.poll_body(*who[0]))
        with open(os.path.join(static_root, "answer.xml"), "w") as f:
            f.write(answer)

        poll_script = os.path.join(folder, "poll.lua")
        bodies = ",\n".join('"%s"' % front.poll_body(*w) for w in who)
        with open(poll_script, "w") as f:
            f.write("""local bodies = {%s}
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.headers["Connection"] = "close"
request = function()
  return wrk.format(nil, "/vesk/service", nil, bodies[math.random(#bodies)])
end
""" % bodies)
        static_script = os.path.join(folder, "static.lua")
        with open(static_script, "w") as f:
            f.write('wrk.headers["Connection"] = "close"\nwrk.path = "/answer.xml"\n')

        postmaster = int(open(os.path.join(cluster, "data", "postmaster.pid")).readline())
        roots = [nginx.process.pid, postmaster] + [s.process.pid for s in services]
        if args.rates:
            bodies = os.path.join(folder, "bodies.txt")
            with open(bodies, "w") as f:
                f.write("".join(front.poll_body(*w) + "\n" for w in who))
            run_fixed_rates(args, roots, nginx, static_port, bodies, len(answer))
            return
        rows = []
        for name, url, script in (
                ("nginx static file", "https://127.0.0.1:%d/answer.xml" % static_port, static_script),
                ("nginx + %d service processes + PostgreSQL" % args.processes,
                 "https://127.0.0.1:%d/vesk/service" % nginx.port, poll_script)):
            before, started = tree_cpu(roots), time.monotonic()
            result = wrk(url, args.seconds, args.connections, args.threads, script)
            cores = (tree_cpu(roots) - before) / (time.monotonic() - started)
            result["cores"] = cores
            result["per_core"] = result["rate"] / cores if cores > 0 else 0
            rows.append((name, result))
        print("answer: %d bytes; %d connections, %d wrk threads, %d s; new TLS connection per poll"
              % (len(answer), args.connections, args.threads, args.seconds))
        print("| setup | polls/s | server cores busy | polls/s per core | p50 ms | p99 ms | non-2xx | socket errors |")
        print("|---|---|---|---|---|---|---|---|")
        for name, r in rows:
            print("| %s | %.0f | %.2f | %.0f | %.1f | %.1f | %d | %s |" % (
                name, r["rate"], r["cores"], r["per_core"], r["p50"], r["p99"], r["non2xx"],
                r["socket"]))
        print("service / static: %.2f of the rate, %.2f per core" % (
            rows[1][1]["rate"] / rows[0][1]["rate"], rows[1][1]["per_core"] / rows[0][1]["per_core"]))
    finally:
        if nginx:
            nginx.stop()
        for s in services:
            s.stop()
        subprocess.run(["bash", CLUSTER, "stop", cluster], check=False)
        shutil.rmtree(folder, ignore_errors=True)


def run_fixed_rates(args, roots, nginx, static_port, bodies, answer_bytes):
    """Both setups at each rate, one after the other, as one table."""
    setups = (("nginx static file", static_port, None),
              ("nginx + %d service processes + PostgreSQL" % args.processes, nginx.port, bodies))
    print("answer: %d bytes; %d nginx workers (upstream keepalive %s), %d service processes; %d s a rate, "
          "%d driver processes; new TLS connection per poll, latency from the scheduled start; load %.1f"
          % (answer_bytes, args.nginx_workers, args.upstream_keepalive or "as shipped", args.processes,
             args.seconds, args.workers, os.getloadavg()[0]))
    print("| setup | target polls/s | achieved polls/s | server cores busy | polls/s per core "
          "| p50 ms | p99 ms | max ms | errors | late starts | driver cores |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for rate in (int(r) for r in args.rates.split(",")):
        for name, port, body_file in setups:
            before, started = tree_cpu(roots), time.monotonic()
            r = fixed_rate(port, rate, args.seconds, args.workers, body_file, nginx.ca, "<status>0</status>")
            elapsed = time.monotonic() - started
            cores = (tree_cpu(roots) - before) / elapsed
            kinds = ", ".join("%d %s" % (r[k], k) for k in ("connect", "tls", "http", "timeout", "unstarted")
                              if r[k])
            errors = "%d (%s)" % (r["errors"], kinds) if kinds else "0"
            print("| %s | %d | %.0f | %.2f | %.0f | %.1f | %.1f | %.1f | %s | %d | %.2f |" % (
                name, rate, r["achieved"], cores, r["achieved"] / cores if cores > 0 else 0, r["p50_ms"],
                r["p99_ms"], r["max_ms"], errors, r["late_starts"], r["driver_cpu"] / elapsed),
                flush=True)


if __name__ == "__main__":
    random.seed(1)
    main()
