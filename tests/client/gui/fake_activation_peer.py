"""What a window manager and a launcher see of a program that asks to bring
its window forward, on the X display named by DISPLAY: it records, as JSON
lines in the file given as the first argument, every _NET_ACTIVE_WINDOW
request sent to the root window ("activate": window, source, time) and
every startup notification message ("startup": its text, as a launcher
reads it to end its startup feedback). With --refuse it answers an
activation request as a window manager does that only marks the window: it
keeps the focus on a window of its own and sets the window's
_NET_WM_STATE_DEMANDS_ATTENTION. Writes FILE.ready once it listens."""

import ctypes
import json
import sys

import harness

SUBSTRUCTURE_NOTIFY = 1 << 19
PROPERTY_CHANGE = 1 << 22
CLIENT_MESSAGE = 33


def main(out_path, refuse):
    x = harness._xlib()
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(harness._XEvent)]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x.XOpenDisplay(None)
    if not display:
        raise SystemExit("no display")
    root = x.XDefaultRootWindow(display)
    x.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY | PROPERTY_CHANGE)
    atom = lambda name: x.XInternAtom(display, name.encode(), 0)
    active, begin, more = atom("_NET_ACTIVE_WINDOW"), atom("_NET_STARTUP_INFO_BEGIN"), atom("_NET_STARTUP_INFO")
    state, attention = atom("_NET_WM_STATE"), atom("_NET_WM_STATE_DEMANDS_ATTENTION")
    own = 0
    if refuse:
        own = x.XCreateSimpleWindow(display, root, 0, 700, 20, 20, 0, 0, 0)
        x.XMapRaised(display, own)
    x.XSync(display, 0)
    with open(out_path + ".ready", "w") as f:
        f.write("ready\n")
    pieces = {}
    event = harness._XEvent()
    while True:
        x.XNextEvent(display, ctypes.byref(event))
        if event.xclient.type != CLIENT_MESSAGE:
            continue
        message = event.xclient
        entry = None
        if message.message_type == active:
            entry = {"event": "activate", "window": message.window, "source": message.data[0],
                     "time": message.data[1] & 0xffffffff}
            if refuse:
                x.XSetInputFocus(display, own, 1, 0)
                marks = (ctypes.c_long * 1)(attention)
                x.XChangeProperty(display, message.window, state, 4, 32, 0, marks, 1)
                x.XSync(display, 0)
        elif message.message_type in (begin, more):
            raw = bytes(message.data)[:20] if message.format == 8 else b""
            text = pieces.get(message.window, b"") if message.message_type == more else b""
            text += raw
            if b"\0" in text:
                pieces.pop(message.window, None)
                entry = {"event": "startup", "message": text.split(b"\0")[0].decode("latin-1")}
            else:
                pieces[message.window] = text
        if entry is not None:
            with open(out_path, "a") as f:
                f.write(json.dumps(entry) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], "--refuse" in sys.argv[2:])
