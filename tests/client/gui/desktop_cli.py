"""The GUI harness for shell scripts (scripts/lib/virtual-desktop.sh):

  desktop_cli.py start ENV_FILE
      starts a desktop (Xvfb, a session bus, trayer) and writes the
      variables that lead to it into ENV_FILE as shell assignments; runs
      until it gets SIGTERM, SIGINT or SIGHUP, or its parent ends, and then
      stops the desktop again
  desktop_cli.py main-window [--timeout SECONDS]
      prints the id of the client's main window on $DISPLAY once it shows
  desktop_cli.py sign-up TRACE_DIR FIRST LAST EMAIL AIRPORT [FLYER]
      waits for the sign-up form in the window of the client that writes
      TRACE_DIR/trace.txt (its VESK_CLIENT_TRACE), fills it in and sends it

Exit status 0, or 1 with the reason on stderr."""

import argparse
import os
import shlex
import signal
import sys
import time

import enrollment
import harness

# What leads a client to the desktop; a display of the caller's would lead
# it elsewhere.
HANDED_OUT = ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")
CLEARED = ("WAYLAND_DISPLAY", "XAUTHORITY")


def start(args):
    stopping = []
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, lambda *_: stopping.append(True))
    parent = os.getppid()
    desktop = harness.Desktop(tray=True)
    try:
        lines = ["export %s=%s" % (name, shlex.quote(desktop.env[name])) for name in HANDED_OUT]
        lines.append("unset " + " ".join(CLEARED))
        temporary = args.env_file + ".part"
        with open(temporary, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.replace(temporary, args.env_file)
        while not stopping and os.getppid() == parent:
            time.sleep(0.2)
    finally:
        desktop.close()


def main_window(args):
    client = harness.RunningProgram(harness.RunningDesktop(), None)
    print(client.main_window(timeout=args.timeout))


def sign_up(args):
    client = harness.RunningProgram(harness.RunningDesktop(), args.trace_dir)
    enrollment.fill_in(client, client.main_window(), args.first, args.last, args.email, args.airport, args.flyer)
    enrollment.send(client)


def main(argv):
    parser = argparse.ArgumentParser(description="The GUI harness for shell scripts.")
    commands = parser.add_subparsers(dest="command", required=True)
    command = commands.add_parser("start", help="start a desktop and hand out its variables")
    command.add_argument("env_file")
    command.set_defaults(run=start)
    command = commands.add_parser("main-window", help="the id of the client's main window")
    command.add_argument("--timeout", type=float, default=60)
    command.set_defaults(run=main_window)
    command = commands.add_parser("sign-up", help="fill in and send the sign-up form")
    for name in ("trace_dir", "first", "last", "email", "airport"):
        command.add_argument(name)
    command.add_argument("flyer", nargs="?")
    command.set_defaults(run=sign_up)
    args = parser.parse_args(argv)
    try:
        args.run(args)
    except (AssertionError, RuntimeError, OSError) as e:
        sys.stderr.write("desktop_cli.py %s: %s\n" % (args.command, e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
