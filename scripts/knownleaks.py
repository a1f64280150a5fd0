#!/usr/bin/env python3
"""Which failed tests of a sanitized run failed by nothing but a library's own known leaks.

A leak suppression names a function, and a library that hides its symbols gives its frames no
name: such a leak cannot be suppressed without naming the whole library, which would also hide a
leak of the program's own code called from inside it. This script holds those leaks to the same
rule by address instead: a site is a return address inside the library function that makes the
object, in one build of the library (its build id), listed with what it is in the sites file.

Reads the full log of a ctest run (Testing/Temporary/LastTest.log). A failed test counts as
failed only by known leaks when its output holds a leak report, every leak of that report has a
frame at a listed site of the very build of the library that ran, nothing else went wrong (no
other sanitizer report, no failed test function, the test's own totals printed), and the run's
summary line adds up to those leaks. Prints one line per failed test and exits 0 when every
failed test failed only that way, 1 otherwise.

    knownleaks.py LOG SITES
"""

import os
import re
import subprocess
import sys
from typing import Dict, List, Optional, Set, Tuple

TEST_START = re.compile(r"^\d+/\d+ Testing: (\S+)$")
FRAME = re.compile(r"\((/[^()+]+)\+(0x[0-9a-f]+)\)")
LEAK = re.compile(r"^(Direct|Indirect) leak of (\d+) byte")
SUMMARY = re.compile(r"SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked")
OTHER_REPORTS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: UndefinedBehaviorSanitizer")

Site = Tuple[str, str, int]  # library file name, build id, offset


def read_sites(path: str) -> Dict[Site, str]:
    """{(library, build id, offset): what the object is} of the sites file: one site a line,
    "LIBRARY BUILD-ID OFFSET WHAT", # starting a comment."""
    sites = {}
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            library, build_id, offset, what = line.split(None, 3)
            sites[(library, build_id.lower(), int(offset, 16))] = what
    return sites


_build_ids: Dict[str, Optional[str]] = {}


def build_id(path: str) -> Optional[str]:
    """The GNU build id of a shared library on this machine, or None."""
    if path not in _build_ids:
        try:
            notes = subprocess.run(["readelf", "-n", path], capture_output=True, text=True,
                                   check=False).stdout
        except OSError:
            notes = ""
        found = re.search(r"Build ID: ([0-9a-f]+)", notes)
        _build_ids[path] = found.group(1) if found else None
    return _build_ids[path]


def tests_of(log: str) -> List[Tuple[str, List[str], bool]]:
    """[(name, output lines, failed)] of every test in the log."""
    tests = []
    name: Optional[str] = None
    lines: List[str] = []
    with open(log, encoding="utf-8", errors="replace") as fh:
        for line in fh:
            line = line.rstrip("\n")
            start = TEST_START.match(line)
            if start:
                name, lines = start.group(1), []
            elif name is not None and line in ("Test Failed.", "Test Passed."):
                tests.append((name, lines, line == "Test Failed."))
                name = None
            elif name is not None:
                lines.append(line)
    return tests


def leaks_of(lines: List[str]) -> List[Tuple[int, List[Tuple[str, int]]]]:
    """[(bytes, [(library path, offset) of each frame])] of each leak of a report."""
    leaks: List[Tuple[int, List[Tuple[str, int]]]] = []
    for line in lines:
        leak = LEAK.match(line)
        if leak:
            leaks.append((int(leak.group(2)), []))
        elif leaks and line.strip().startswith("#"):
            frame = FRAME.search(line)
            if frame:
                leaks[-1][1].append((frame.group(1), int(frame.group(2), 16)))
    return leaks


def known_site(frames: List[Tuple[str, int]], sites: Dict[Site, str]) -> Optional[str]:
    """What the object is, when a frame lies at a listed site of the build that ran."""
    for path, offset in frames:
        identity = build_id(path)
        if identity is None:
            continue
        what = sites.get((os.path.basename(path), identity, offset))
        if what is not None:
            return what
    return None


def verdict(lines: List[str], sites: Dict[Site, str]) -> Tuple[bool, str]:
    """(failed only by known leaks, why)."""
    text = "\n".join(lines)
    if "ERROR: LeakSanitizer: detected memory leaks" not in text:
        return False, "no leak report"
    if any(report in text for report in OTHER_REPORTS):
        return False, "another sanitizer report"
    ended = re.search(r"^Totals: \d+ passed, 0 failed", text, re.M)
    if re.search(r"^FAIL!", text, re.M) or not ended:
        return False, "a test function failed or the test did not end"
    leaks = leaks_of(lines)
    whats: Set[str] = set()
    for size, frames in leaks:
        what = known_site(frames, sites)
        if what is None:
            return False, "a leak of %d bytes at no known site" % size
        whats.add(what)
    summary = SUMMARY.search(text)
    if summary is None or int(summary.group(1)) != sum(size for size, _ in leaks):
        return False, "the leak summary does not add up to the leaks read"
    return True, "%d bytes in %d allocations: %s" % (sum(size for size, _ in leaks), len(leaks),
                                                     "; ".join(sorted(whats)))


def main(argv: List[str]) -> int:
    if len(argv) != 3:
        sys.stderr.write("usage: knownleaks.py LOG SITES\n")
        return 2
    sites = read_sites(argv[2])
    clean = True
    for name, lines, failed in tests_of(argv[1]):
        if not failed:
            continue
        known, why = verdict(lines, sites)
        clean = clean and known
        print("  %s: %s: %s" % (name, "only known leaks" if known else "FAILED", why))
    return 0 if clean else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
