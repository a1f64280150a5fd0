#!/usr/bin/env python3
"""Keeps the links of a developer page true to the tree.

A link `[`Name`](../path#L12)` names a file and the line where Name is defined; a link
without `#L` names a file only when Name is the file's name (`[`buscodes.h`](...)`), and
otherwise a name the file holds anywhere (a test function, a catalogue's context), as the
recipes name the test that fails until a step is made. `--check` fails when a file is missing
or no longer defines or holds the name, and notes a name that has moved to another line;
`--update` sets each line number to where the name is defined now.
"""
import argparse
import pathlib
import re
import sys

LINK = re.compile(r"\[`?([^\]`]+?)`?\]\((\.\./[^)#\s]+)(?:#L(\d+))?\)")


def identifier(name: str) -> str:
    """The last component of a qualified name: `A::b` -> `b`."""
    return name.split("::")[-1].strip("()")


def definition_line(lines: list[str], name: str) -> int:
    """The 1-based line where name is defined (best guess), or 0."""
    last = re.escape(identifier(name))
    qualified = re.escape(name)
    patterns = [
        rf"\b{qualified}\s*\(",                       # A::b(   a member's definition
        rf"^\s*(class|struct)\s+{last}\b(?!;)",        # class B
        rf"^[^/]*\b{last}\s*\([^;]*$",                 # b(      a free function, not a call
        rf"\b{last}\b",                                # anything else
    ]
    for pattern in patterns:
        for number, line in enumerate(lines, 1):
            if re.search(pattern, line):
                return number
    return 0


def holds(path: pathlib.Path, name: str) -> bool:
    """Whether a file holds a name anywhere, as a whole word."""
    text = path.read_text(encoding="utf-8", errors="replace")
    return re.search(rf"(?<!\w){re.escape(identifier(name))}(?!\w)", text) is not None


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("page", nargs="?", default="docs/architecture.md")
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--update", action="store_true")
    args = parser.parse_args()

    page = pathlib.Path(args.page).resolve()
    text = page.read_text(encoding="utf-8")
    faults: list[str] = []
    moved: list[str] = []

    def visit(match: re.Match) -> str:
        name, target, line = match.group(1), match.group(2), match.group(3)
        path = (page.parent / target).resolve()
        if not path.is_file():
            faults.append(f"{target}: no such file")
            return match.group(0)
        if line is None:
            if name != path.name and not holds(path, name):
                faults.append(f"{target}: {name} is not there")
            return match.group(0)
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        if args.update:
            found = definition_line(lines, name)
            if found == 0:
                faults.append(f"{target}: {name} is not there")
                return match.group(0)
            return match.group(0).replace(f"#L{line})", f"#L{found})")
        number = int(line)
        if 1 <= number <= len(lines) and identifier(name) in lines[number - 1]:
            return match.group(0)
        if definition_line(lines, name) == 0:
            faults.append(f"{target}: {name} is not there")
        else:
            moved.append(f"{target}#L{line}: {name} has moved (run {sys.argv[0]} --update)")
        return match.group(0)

    updated = LINK.sub(visit, text)
    if args.update and updated != text:
        page.write_text(updated, encoding="utf-8")
    for note in moved:
        print(f"{page.name}: note: {note}", file=sys.stderr)
    for fault in faults:
        print(f"{page.name}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
