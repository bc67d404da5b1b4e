#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first, are the folders in LAYERS; a file of one of them
(or of its mirror under tests/) may include headers of its own layer and of
the layers below. Includes of other folders (tests/support, tools, the
build's generated headers) and of system headers are not layers and pass.
The engine library keeps the XML library to itself: no header that a
client file reaches through its project includes may include it.

The build refuses an upward include of a layer's own sources by name (each
layer compiles with only itself and the layers below on its include path);
this check adds what the build cannot see: the tests, which are built with
every layer in view, and includes by relative path.

  check-layers.py [ROOT]     check the tree at ROOT (default: this checkout)
  check-layers.py --self-test
"""

import os
import re
import sys
import tempfile

LAYERS = ["diagnostics", "config", "headlines", "protocol", "engine", "client"]
SOURCES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def layer_of(relative):
    """The layer of a path relative to the root, or None."""
    parts = relative.split("/")
    if parts[0] == "tests" and len(parts) > 1:
        parts = parts[1:]
    return parts[0] if parts[0] in LAYERS and len(parts) > 1 else None


def source_files(root):
    for top in LAYERS + ["tests/" + layer for layer in LAYERS]:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def resolve(root, relative, target):
    """The project file a quoted include names, relative to root, or None."""
    for base in (os.path.dirname(relative), "", "tests", "client"):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def upward_includes(root):
    problems = []
    for relative in source_files(root):
        own = LAYERS.index(layer_of(relative))
        for kind, target in includes(os.path.join(root, relative)):
            if kind != '"':
                continue
            named = resolve(root, relative, target)
            layer = layer_of(named) if named else None
            if layer is not None and LAYERS.index(layer) > own:
                problems.append("%s includes %s (%s above %s)"
                                % (relative, target, layer, LAYERS[own]))
    return problems


def xml_library_reached_by_client(root):
    problems = []
    for relative in source_files(root):
        if not relative.startswith("client/"):
            continue
        seen, pending = set(), [relative]
        while pending:
            current = pending.pop()
            if current in seen:
                continue
            seen.add(current)
            for kind, target in includes(os.path.join(root, current)):
                if kind == "<" and target.startswith("xercesc/"):
                    problems.append("%s reaches <%s> through %s" % (relative, target, current))
                elif kind == '"':
                    named = resolve(root, current, target)
                    if named:
                        pending.append(named)
    return problems


def check(root):
    return upward_includes(root) + xml_library_reached_by_client(root)


def self_test():
    files = {
        "diagnostics/A.h": '#include "config/B.h"\n',
        "config/B.h": "#include <string>\n",
        "config/C.cpp": '#include "config/B.h"\n#include "diagnostics/A.h"\n#include "VeskExport.h"\n',
        "protocol/X.h": "#include <xercesc/util/XercesDefs.hpp>\n",
        "engine/E.h": '#include "protocol/X.h"\n',
        "client/W.cpp": '#include "W.h"\n',
        "client/W.h": '#include "engine/E.h"\n',
        "tests/headlines/T.cpp": '#include "support/S.h"\n#include "engine/E.h"\n',
        "tests/support/S.h": "",
    }
    expected = [
        "diagnostics/A.h includes config/B.h (config above diagnostics)",
        "tests/headlines/T.cpp includes engine/E.h (engine above headlines)",
        "client/W.cpp reaches <xercesc/util/XercesDefs.hpp> through protocol/X.h",
        "client/W.h reaches <xercesc/util/XercesDefs.hpp> through protocol/X.h",
    ]
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        found = check(root)
    if sorted(found) != sorted(expected):
        print("self-test: expected\n  %s\nfound\n  %s"
              % ("\n  ".join(expected), "\n  ".join(found)))
        return 1
    print("self-test: %d faults of the fixture found" % len(expected))
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    for problem in problems:
        print(problem)
    if problems:
        print("layers: %d include(s) against the order %s" % (len(problems), " > ".join(LAYERS)))
        return 1
    print("layers: every include follows %s" % " > ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
