"""A stand-in for the desktop's notification service on the session bus
named by DBUS_SESSION_BUS_ADDRESS: it records every Notify call as one JSON
line in the file given as the first argument (app name, replaces id, icon,
summary, body, actions, hints; an "image-data" hint as its fields with the
pixels in base64) and, for each line "invoke ID ACTION" on its standard input,
emits ActionInvoked. It says it reads body markup, as most services do.
Runs under the system's Python, which has PyGObject."""

import base64
import json
import sys
import threading

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

XML = """<node><interface name="org.freedesktop.Notifications">
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<method name="Notify"><arg type="s"/><arg type="u"/><arg type="s"/><arg type="s"/><arg type="s"/>
<arg type="as"/><arg type="a{sv}"/><arg type="i"/><arg type="u" direction="out"/></method>
<method name="CloseNotification"><arg type="u"/></method>
<method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/></method>
<signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
<signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
</interface></node>"""

PATH = "/org/freedesktop/Notifications"
NAME = "org.freedesktop.Notifications"


def main(out_path):
    loop = GLib.MainLoop()
    state = {"next": 0, "connection": None}

    def call(connection, sender, path, interface, method, args, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body", "body-markup", "actions"],)))
        elif method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = args.unpack()
            state["next"] += 1
            number = replaces or state["next"]
            recorded = {k: str(v) for k, v in hints.items() if k != "image-data"}
            if "image-data" in hints:
                width, height, stride, alpha, bits, channels, data = hints["image-data"]
                recorded["image-data"] = {"width": width, "height": height, "rowstride": stride, "alpha": alpha,
                                          "bits": bits, "channels": channels,
                                          "data": base64.b64encode(bytes(data)).decode()}
            with open(out_path, "a") as f:
                f.write(json.dumps({"id": number, "app": app, "replaces": replaces, "icon": icon,
                                    "summary": summary, "body": body, "actions": actions,
                                    "hints": recorded}) + "\n")
            invocation.return_value(GLib.Variant("(u)", (number,)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("fake", "vesk-tests", "1", "1.2")))
        else:
            invocation.return_value(None)

    def acquired(connection, name):
        state["connection"] = connection
        info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
        connection.register_object(PATH, info, call, None, None)

    def got_name(connection, name):
        with open(out_path + ".ready", "w") as f:
            f.write("ready\n")

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, acquired, got_name,
                     lambda *a: loop.quit())

    def emit(number, action):
        state["connection"].emit_signal(None, PATH, NAME, "ActionInvoked",
                                        GLib.Variant("(us)", (number, action)))
        return False

    def read_commands():
        for line in sys.stdin:
            words = line.split()
            if len(words) == 3 and words[0] == "invoke":
                GLib.idle_add(emit, int(words[1]), words[2])
        GLib.idle_add(loop.quit)

    threading.Thread(target=read_commands, daemon=True).start()
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1])
