"""A stand-in for a panel's StatusNotifierWatcher (org.kde.StatusNotifierWatcher,
the tray host's registry on the session bus named by
DBUS_SESSION_BUS_ADDRESS). It records, as JSON lines in the file given as the
first argument, every item that registers ("registered": its service), what
the item then shows when asked ("item": its title, tooltip title, icon name
and icon sizes) and every item whose service leaves the bus ("gone").
With --no-host it starts without a tray host and reports one only after a
line "host" on its standard input, as a watcher does that comes up before
the panel. Its items' registered names (service and object path) are the
watcher's RegisteredStatusNotifierItems, as a host reads them. The tray
tests and the kwin session, whose watcher lives in the workspace's daemon,
use it. Runs under the system's Python, which has PyGObject."""

import json
import sys
import threading

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"

XML = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
<signal name="StatusNotifierHostRegistered"/>
<signal name="StatusNotifierHostUnregistered"/>
</interface></node>"""


def main(out_path, host):
    loop = GLib.MainLoop()
    state = {"host": host, "items": {}, "connection": None}

    def record(entry):
        with open(out_path, "a") as f:
            f.write(json.dumps(entry) + "\n")

    def describe(connection, service, path):
        """Asks the item what it shows, as a tray host does."""
        def got(source, result):
            try:
                props = connection.call_finish(result).unpack()[0]
            except GLib.Error as error:
                record({"event": "item", "service": service, "error": str(error)})
                return
            tooltip = props.get("ToolTip")
            record({"event": "item", "service": service, "title": props.get("Title"),
                    "tooltip": tooltip[2] if tooltip else None, "icon_name": props.get("IconName"),
                    "pixmaps": [[w, h] for w, h, _ in props.get("IconPixmap") or []]})
        connection.call(service, path, "org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", (ITEM,)),
                        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 5000, None, got)

    def item_gone(connection, sender, path, interface, signal, args):
        name, old, new = args.unpack()
        if name in state["items"] and not new:
            del state["items"][name]
            record({"event": "gone", "service": name})
            connection.emit_signal(None, PATH, NAME, "StatusNotifierItemUnregistered", GLib.Variant("(s)", (name,)))

    def call(connection, sender, path, interface, method, args, invocation):
        if method == "RegisterStatusNotifierItem":
            (argument,) = args.unpack()
            # An item names its service, its object path (then it is at its
            # sender) or both.
            if argument.startswith("/"):
                service, item_path = sender, argument
            elif "/" in argument:
                service, _, rest = argument.partition("/")
                item_path = "/" + rest
            else:
                service, item_path = argument, "/StatusNotifierItem"
            state["items"][service] = item_path
            record({"event": "registered", "service": service, "sender": sender})
            connection.emit_signal(None, PATH, NAME, "StatusNotifierItemRegistered",
                                   GLib.Variant("(s)", (service + item_path,)))
            invocation.return_value(None)
            describe(connection, service, item_path)
        elif method == "RegisterStatusNotifierHost":
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def get_property(connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", [s + p for s, p in state["items"].items()])
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", state["host"])
        return GLib.Variant("i", 0)

    def acquired(connection, name):
        state["connection"] = connection
        info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
        connection.register_object(PATH, info, call, get_property, None)
        connection.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                    "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE, item_gone)

    def got_name(connection, name):
        with open(out_path + ".ready", "w") as f:
            f.write("ready\n")

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, acquired, got_name,
                     lambda *a: loop.quit())

    def host_came():
        state["host"] = True
        state["connection"].emit_signal(None, PATH, NAME, "StatusNotifierHostRegistered", None)
        return False

    def read_commands():
        for line in sys.stdin:
            if line.strip() == "host":
                GLib.idle_add(host_came)
        GLib.idle_add(loop.quit)

    threading.Thread(target=read_commands, daemon=True).start()
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1], "--no-host" not in sys.argv[2:])
