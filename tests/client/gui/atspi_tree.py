"""Prints, as JSON, what the accessibility bus shows of the running client:
every accessible object of the application named by the first argument,
with its path of child indexes, role, name, description, whether it is
showing, focusable and focused, its actions and its place on the screen
(x, y, width, height). Runs under the system's Python, which has pyatspi,
on the session bus of DBUS_SESSION_BUS_ADDRESS.

  atspi_tree.py APP [TIMEOUT]              the tree; a web page's document is listed but not walked
  atspi_tree.py APP TIMEOUT page           the tree with the page's content (of the browser helper)
  atspi_tree.py APP TIMEOUT press NAME     presses the button or link of that name, as a screen reader would
  atspi_tree.py - 0 listen FILE            writes each focus change of any application to FILE, one JSON
                                           line each (application, role, name), as a screen reader follows
                                           them, until standard input closes"""

import json
import sys
import threading
import time

import pyatspi


def extents(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return [box.x, box.y, box.width, box.height]
    except (NotImplementedError, AttributeError):
        return None


def describe(node, path, out, page, depth=0):
    try:
        role = node.getRoleName()
        states = node.getState()
        actions = []
        try:
            action = node.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            pass
        out.append({"path": path, "role": role, "name": node.name or "", "description": node.description or "",
                    "showing": states.contains(pyatspi.STATE_SHOWING),
                    "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
                    "focused": states.contains(pyatspi.STATE_FOCUSED), "actions": actions,
                    "extents": extents(node)})
        if (role == "document web" and not page) or depth > 40:
            return
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                describe(child, path + [i], out, page, depth + 1)
    except Exception as error:  # a node that went away meanwhile
        out.append({"path": path, "role": "error", "name": str(error)})


def find(node, name, depth=0):
    if node.name == name and node.getRoleName() in ("push button", "link"):
        return node
    if depth > 12 or node.getRoleName() == "document web":
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, name, depth + 1) if child is not None else None
        if found is not None:
            return found
    return None


def listen(path):
    """Focus events of every application, as a screen reader takes them."""
    out = open(path, "a", buffering=1)

    def on_focus(event):
        if not event.detail1:
            return
        try:
            source = event.source
            app = source.getApplication()
            out.write(json.dumps({"app": app.name if app is not None else "", "role": source.getRoleName(),
                                  "name": source.name or "", "time": time.time()}) + "\n")
        except Exception as error:  # the object went away meanwhile
            out.write(json.dumps({"app": "", "role": "error", "name": str(error)}) + "\n")

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    # Ready once registered; ends when the test closes the pipe.
    out.write(json.dumps({"app": "", "role": "ready", "name": ""}) + "\n")

    def wait_for_end():
        sys.stdin.read()
        pyatspi.Registry.stop()
    threading.Thread(target=wait_for_end, daemon=True).start()
    pyatspi.Registry.start()


def main(name, timeout, command=None, argument=None):
    if command == "listen":
        listen(argument)
        return
    end = time.time() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        apps = [a for a in desktop if a is not None and a.name == name]
        if apps and apps[0].childCount > 0:
            break
        if time.time() > end:
            print(json.dumps({"error": "no application " + name,
                              "apps": [a.name for a in desktop if a is not None]}))
            return
        time.sleep(0.3)
    if command == "press":
        action = find(apps[0], argument).queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
        return
    out = []
    describe(apps[0], [], out, command == "page")
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 30,
         sys.argv[3] if len(sys.argv) > 3 else None, sys.argv[4] if len(sys.argv) > 4 else None)
