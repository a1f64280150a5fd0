#!/usr/bin/env python3
"""Checks that no two files of one layer give a private name to different things.

The layers' files compile in batches (unity builds, CMakeLists.txt): every file of a batch is
read into one translation unit. A name private to a file (declared in an anonymous namespace,
or static) is then visible to the files after it in its batch, where a call could pick another
file's function of that name. The batches change as files come and go, so the rule is kept over
the whole layer: each private name belongs to one file of it.

  privatenames.py [ROOT]    checks the layers under ROOT (default: this tree); exit 1 on a clash
"""

import os
import re
import sys
from collections import defaultdict

# The folders whose files compile in batches, as CMakeLists.txt lists their targets.
LAYERS = ["library/core", "library/network", "library/gui", "model", "dialog", "editor", "wizard",
          "view", "manager", "application"]

# A line at column 0 that opens no declaration of its own.
NOT_DECLARATION = re.compile(r"(return|if|for|while|switch|case|default|else|do|public|private|"
                             r"protected|template|namespace|using namespace|typedef|friend)\b")
TYPE = re.compile(r"(?:struct|class|union|enum(?: class| struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)")
ALIAS = re.compile(r"using\s+(\w+)\s*=")
# The name a function definition or declaration gives: the identifier (or operator) before the
# first parenthesis, unless a class qualifies it ("Row::text(" defines a member of Row).
FUNCTION = re.compile(r"(?<![\w:])(operator\s*[^\s(]+|[A-Za-z_]\w*)\s*\(")
# The name a variable gives: the identifier before its initializer, array bounds or semicolon.
VARIABLE = re.compile(r"(?<![\w:])([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:=|\{|;)")


def declared_name(line):
    """The name a line at column 0 declares, or None."""
    text = re.sub(r"^\[\[[^\]]*\]\]\s*", "", line.strip())
    if not text or text[0] in "}{/#)" or NOT_DECLARATION.match(text):
        return None
    for pattern in (TYPE, ALIAS):
        found = pattern.match(text)
        if found:
            return found.group(1)
    parenthesis = text.find("(")
    equals = text.find("=")
    if parenthesis >= 0 and (equals < 0 or parenthesis < equals):
        found = FUNCTION.search(text[:parenthesis + 1])
        return re.sub(r"\s+", "", found.group(1)) if found else None
    found = VARIABLE.search(text)
    return found.group(1) if found else None


def private_names(text):
    """The names a source file keeps to itself: those declared at column 0 inside an anonymous
    namespace, and those declared static at column 0 outside one."""
    names = set()
    anonymous = 0
    for line in text.splitlines():
        if line.rstrip() == "namespace {":
            anonymous += 1
            continue
        if anonymous and line.rstrip() == "}  // namespace":
            anonymous -= 1
            continue
        if not line or line[0].isspace():
            continue
        if anonymous:
            name = declared_name(line)
        elif line.startswith("static "):
            name = declared_name(line[len("static "):])
        else:
            name = None
        if name and name != "operator":
            names.add(name)
    return names


def clashes(root, layers=LAYERS):
    """(layer, name, files) for each private name that two files or more of a layer give."""
    found = []
    for layer in layers:
        owners = defaultdict(list)
        folder = os.path.join(root, layer)
        for directory, _, files in sorted(os.walk(folder)):
            for name in sorted(files):
                if name.endswith(".cpp"):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as source:
                        for private in private_names(source.read()):
                            owners[private].append(os.path.relpath(path, root))
        for private, paths in sorted(owners.items()):
            if len(paths) > 1:
                found.append((layer, private, paths))
    return found


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = argv[1] if len(argv) > 1 else os.path.join(here, "..")
    found = clashes(root)
    for layer, name, paths in found:
        print("privatenames: %s: '%s' is private to %d files: %s"
              % (layer, name, len(paths), ", ".join(paths)))
    if found:
        print("privatenames: give each its own name, or share one definition in a header")
        return 1
    print("privatenames: every private name of a layer belongs to one file")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
