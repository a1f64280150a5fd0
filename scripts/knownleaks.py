#!/usr/bin/env python3
"""The sanitized run's verdict on leaks: which failed tests leaked nothing but what the toolkit and
its libraries keep, and never anything of the program's own.

The tests run with no suppressions given to LeakSanitizer, so that every leak prints its full
stack: a suppression given to LeakSanitizer hides its stacks, and with them whatever the
suppressed objects hold, even objects the program allocated. This script applies the
suppressions instead, as LeakSanitizer would (the first frame from the allocation up whose
module, function or source file matches an entry of the suppressions file), and adds what
LeakSanitizer cannot: a leak counts as the library's own only when no frame of the program (a
module or source file inside one of the program's folders) lies at or beneath the frame that the
entry matched. Every leak, direct or indirect, is held to this rule by its own stack; an
indirect leak (one that another leak holds) that no entry matches still counts as the library's
when its stack holds no frame of the program at all.

A leak that a library makes under a function it gives no name (it hides its symbols) cannot be
named by an entry without naming the whole library; it is held to an address instead: a site
is a return address inside the library function that makes the object, in one build of the
library (its build id), listed with what it is in the sites file. The same rule about the
program's frames holds for it.

Reads the full log of a ctest run (Testing/Temporary/LastTest.log), whose frames carry their
module ("    #N PC in FUNCTION LOCATION {MODULE+OFFSET}", the format scripts/sanitize.sh
sets). The sanitized run lets a leak report leave the program's exit status as it was, so that
ctest's result is the program's own verdict whatever kind of program it is (a QtTest program,
a program that prints its own checks, a script that starts the built program); a memory error
or undefined behaviour still stops the program and fails it. A test is clean when ctest passed
it, its output holds no sanitizer report but leaks, a QtTest program printed its totals with
none failed, and, when it leaked, every leak of its report is known (an entry or a site, with
no frame of the program at or beneath it) and the report's summary line adds up to those
leaks (the summaries of all its reports, when the test started the program more than once).
Prints one line per test that failed or printed a report, then what each entry and site
matched over the whole run, and exits 0 when every test was clean, 1 otherwise.

    knownleaks.py LOG SUPPRESSIONS SITES PROGRAM-FOLDER...
"""

import os
import re
import subprocess
import sys
from typing import Dict, List, NamedTuple, Optional, Set, Tuple

TEST_START = re.compile(r"^\d+/\d+ Testing: (\S+)$")
FRAME = re.compile(r"^\s*#(\d+) (0x[0-9a-f]+) (?:in (.*?)(?:\+0x[0-9a-f]+)?)? "
                   r"(\([^()\s]*\)|[^\s(]\S*) \{([^{}\s]+)\+(0x[0-9a-f]+)\}$")
LEAK = re.compile(r"^(Direct|Indirect) leak of (\d+) byte\(s\) in (\d+) object")
SUMMARY = re.compile(r"SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked")
LEAK_REPORT = "ERROR: LeakSanitizer: detected memory leaks"
QTEST_START = re.compile(r"^\*{9} Start testing of ", re.M)
OTHER_REPORTS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: UndefinedBehaviorSanitizer",
                 "LeakSanitizer has encountered a fatal error")
LINE_AND_COLUMN = re.compile(r"(:\d+){1,2}$")

Site = Tuple[str, str, int]  # library file name, build id, offset
HELD = "indirect, no frame of the program in its stack"
NO_REPORT = "passed, no report"


class Frame(NamedTuple):
    pc: str
    function: str  # "" when the library gives it no name
    file: str  # "" when there is no source location
    module: str
    offset: int


class Leak(NamedTuple):
    kind: str  # Direct or Indirect
    size: int
    objects: int
    frames: List[Frame]
    lines: List[str]  # as the report shows it


class Known(NamedTuple):
    what: str  # the suppression entry ("leak:...") or the site's description
    frame: int  # the index of the frame it matched
    program: Optional[int]  # the lowest frame of the program at or beneath that one, if any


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


def read_suppressions(path: str) -> List[str]:
    """The patterns of the leak entries of a LeakSanitizer suppressions file, in order."""
    patterns = []
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if line.startswith("leak:"):
                patterns.append(line[len("leak:"):].strip())
    return patterns


def template_match(template: str, text: str) -> bool:
    """Whether a suppression pattern matches a name, as LeakSanitizer matches it: a substring,
    * for any run of characters, ^ and $ to anchor the ends."""
    if not text:
        return False
    start = template.startswith("^")
    if start:
        template = template[1:]
    asterisk = False
    while template:
        if template[0] == "*":
            template, start, asterisk = template[1:], False, True
            continue
        if template[0] == "$":
            return not text or asterisk
        if not text:
            return False
        ends = [index for index in (template.find("*"), template.find("$")) if index >= 0]
        cut = min(ends) if ends else len(template)
        found = text.find(template[:cut])
        if found < 0 or (start and found != 0):
            return False
        text, template = text[found + cut:], template[cut:]
        start = asterisk = False
    return True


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


def frame_of(line: str) -> Optional[Frame]:
    found = FRAME.match(line)
    if found is None:
        return None
    _, pc, function, location, module, offset = found.groups()
    source = "" if location.startswith("(") else LINE_AND_COLUMN.sub("", location)
    return Frame(pc, function or "", source, module, int(offset, 16))


def leaks_of(lines: List[str]) -> List[Leak]:
    """Each leak of a report, with its frames and its lines."""
    leaks: List[Leak] = []
    for line in lines:
        leak = LEAK.match(line)
        if leak:
            leaks.append(Leak(leak.group(1), int(leak.group(2)), int(leak.group(3)), [], [line]))
        elif leaks and line.strip().startswith("#"):
            leaks[-1].lines.append(line)
            frame = frame_of(line)
            if frame is not None:
                leaks[-1].frames.append(frame)
    return leaks


def in_program(frame: Frame, program: List[str]) -> bool:
    """Whether a frame is code of the program: its module or its source file lies in one of the
    program's folders (an inlined or instantiated template of the toolkit counts by its module)."""
    return any(path.startswith(folder + os.sep)
               for path in (frame.module, frame.file) if os.path.isabs(path) for folder in program)


def suppression_of(frames: List[Frame], patterns: List[str]) -> Optional[Tuple[str, int]]:
    """(entry, frame index) of the first frame from the allocation up that an entry matches, as
    LeakSanitizer looks: for each address its module, then the function and the source file of
    each frame inlined there."""
    for index, frame in enumerate(frames):
        if index > 0 and frames[index - 1].pc == frame.pc:
            continue
        for pattern in patterns:
            if template_match(pattern, frame.module):
                return "leak:" + pattern, index
        inlined = index
        while inlined < len(frames) and frames[inlined].pc == frame.pc:
            for pattern in patterns:
                if (template_match(pattern, frames[inlined].function)
                        or template_match(pattern, frames[inlined].file)):
                    return "leak:" + pattern, inlined
            inlined += 1
    return None


def site_of(frames: List[Frame], sites: Dict[Site, str]) -> Optional[Tuple[str, int]]:
    """(what the object is, frame index) when a frame lies at a listed site of the build that
    ran."""
    for index, frame in enumerate(frames):
        identity = build_id(frame.module)
        if identity is None:
            continue
        what = sites.get((os.path.basename(frame.module), identity, frame.offset))
        if what is not None:
            return what, index
    return None


def known(leak: Leak, patterns: List[str], sites: Dict[Site, str],
          program: List[str]) -> Optional[Known]:
    """What accounts for a leak (an entry, else a site), and whether the program has a frame at
    or beneath the frame it matched; None when nothing does."""
    found = suppression_of(leak.frames, patterns) or site_of(leak.frames, sites)
    if found is None and leak.kind == "Indirect" and not any(
            in_program(frame, program) for frame in leak.frames):
        # Held by another leak, and made where the program never ran: on a library's own
        # thread, or under a library function whose stack the unwinder cannot pass.
        return Known(HELD, len(leak.frames) - 1, None)
    if found is None:
        return None
    what, index = found
    beneath = [number for number in range(index + 1) if in_program(leak.frames[number], program)]
    return Known(what, index, beneath[0] if beneath else None)


def verdict(lines: List[str], failed: bool, patterns: List[str], sites: Dict[Site, str],
            program: List[str]) -> Tuple[bool, str, List[str]]:
    """(clean, why, the lines that show what failed it) of one test: its output and whether
    ctest failed it."""
    text = "\n".join(lines)
    if any(report in text for report in OTHER_REPORTS):
        return False, "another sanitizer report", lines
    if re.search(r"^FAIL!", text, re.M) or (QTEST_START.search(text) and not re.search(
            r"^Totals: \d+ passed, 0 failed", text, re.M)):
        return False, "a test function failed or the test did not end", lines
    if failed:
        return False, "the program failed by itself (its own checks, a crash or a time-out)", lines
    if LEAK_REPORT not in text:
        return True, NO_REPORT, []
    leaks = leaks_of(lines)
    whats: Set[str] = set()
    for leak in leaks:
        account = known(leak, patterns, sites, program)
        if account is None:
            return False, "a leak of %d bytes matches no entry and lies at no known site" % (
                leak.size), leak.lines
        if account.program is not None:
            return False, ("a leak of %d bytes under %s (frame #%d) has a frame of the program "
                           "at or beneath it (#%d)" % (leak.size, account.what, account.frame,
                                                       account.program)), leak.lines
        whats.add(account.what)
    # A script that starts the program more than once holds a report of each run.
    summaries = SUMMARY.findall(text)
    if len(summaries) != text.count(LEAK_REPORT) or sum(int(size) for size in summaries) != sum(
            leak.size for leak in leaks):
        return False, "the leak summaries do not add up to the leaks read", lines
    return True, "%d bytes in %d allocations: %s" % (sum(leak.size for leak in leaks), len(leaks),
                                                     "; ".join(sorted(whats))), []


class Use:
    """What an entry or a site matched over a run."""

    def __init__(self) -> None:
        self.stacks = self.objects = self.size = 0
        self.tests: Set[str] = set()
        self.depths: Set[int] = set()
        self.frames: Set[int] = set()


def usage(tests: List[Tuple[str, List[str], bool]], patterns: List[str], sites: Dict[Site, str],
          program: List[str]) -> Dict[str, Use]:
    """{entry or site: what it matched} over every test of the run, passed or failed."""
    uses: Dict[str, Use] = {"leak:" + pattern: Use() for pattern in patterns}
    for what in list(sites.values()) + [HELD]:
        uses.setdefault(what, Use())
    for name, lines, _ in tests:
        for leak in leaks_of(lines):
            account = known(leak, patterns, sites, program)
            if account is None:
                continue
            use = uses[account.what]
            use.stacks += 1
            use.objects += leak.objects
            use.size += leak.size
            use.tests.add(name)
            use.depths.add(len(leak.frames))
            use.frames.add(account.frame)
    return uses


def spread(values: Set[int]) -> str:
    return "-" if not values else "%d-%d" % (min(values), max(values))


def main(argv: List[str]) -> int:
    if len(argv) < 5:
        sys.stderr.write("usage: knownleaks.py LOG SUPPRESSIONS SITES PROGRAM-FOLDER...\n")
        return 2
    patterns, sites = read_suppressions(argv[2]), read_sites(argv[3])
    program = [os.path.abspath(folder) for folder in argv[4:]]
    tests = tests_of(argv[1])
    clean = True
    print("Tests that failed or printed a sanitizer report, and whether nothing but the "
          "libraries' own known leaks is in them:")
    for name, lines, failed in tests:
        only_known, why, shown = verdict(lines, failed, patterns, sites, program)
        if only_known and why == NO_REPORT:
            continue
        clean = clean and only_known
        print("  %s: %s: %s" % (name, "only known leaks" if only_known else "FAILED", why))
        for line in shown:
            print("    " + line)
    print("What each suppression and site matched (stacks, allocations, bytes, tests, frames a "
          "stack, matched frame, entry):")
    for what, use in usage(tests, patterns, sites, program).items():
        print("  %6d %8d %10d %4d %8s %6s %s" % (
            use.stacks, use.objects, use.size, len(use.tests), spread(use.depths),
            spread(use.frames), what))
    return 0 if clean else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
