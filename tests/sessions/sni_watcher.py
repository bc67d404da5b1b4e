"""A stand-in for the desktop's StatusNotifierWatcher with a host registered
on the session bus named by DBUS_SESSION_BUS_ADDRESS, as a panel that has no
watcher of its own needs one (Plasma's lives in a daemon of the workspace).
It takes the items' registrations and writes the registered items to the
file given as the first argument, one a line, each time they change. Runs
under the system's Python, which has PyGObject."""

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

XML = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
<signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
items = []


def write():
    with open(sys.argv[1], "w") as f:
        f.write("".join(item + "\n" for item in items))


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem":
        service = parameters.unpack()[0]
        # An item may give its object path only: it is then at its sender.
        item = sender + service if service.startswith("/") else service
        if "/" not in item:
            item += "/StatusNotifierItem"
        if item not in items:
            items.append(item)
            write()
            connection.emit_signal(None, PATH, NAME, "StatusNotifierItemRegistered",
                                   GLib.Variant("(s)", (item,)))
    invocation.return_value(None)


def on_property(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def on_name_lost(connection, name):
    # An owner of a registered item left the bus: its items go.
    global items
    kept = [i for i in items if not i.startswith(name + "/")]
    if kept != items:
        items = kept
        write()


def on_bus(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    connection.register_object(PATH, info, on_call, on_property, None)
    connection.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE,
                                lambda c, s, p, i, n, args: args[2] == "" and on_name_lost(c, args[0]))


def main():
    write()
    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, None,
                     lambda *a: sys.exit("the watcher's name is taken"))
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
