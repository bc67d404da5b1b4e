"""Prints, as JSON, what the accessibility bus shows of the running client:
every accessible object of the application named by the first argument,
with its path of child indexes, role, name, description, whether it is
showing, and its actions. With "press NAME" it first presses the button or
link of that name through the bus, as a screen reader would. The web page's own document is listed but not
walked (its content is the page's). Runs under the system's Python, which
has pyatspi, on the session bus of DBUS_SESSION_BUS_ADDRESS."""

import json
import sys
import time

import pyatspi


def describe(node, path, out, depth=0):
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
                    "focusable": states.contains(pyatspi.STATE_FOCUSABLE), "actions": actions})
        if role == "document web" or depth > 12:
            return
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                describe(child, path + [i], out, depth + 1)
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


def main(name, timeout, press=None):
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
    if press:
        action = find(apps[0], press).queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
        return
    out = []
    describe(apps[0], [], out)
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 30,
         sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "press" else None)
