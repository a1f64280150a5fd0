"""The sanitized run's verdict on failed tests: only a leak at a listed site of the build that
ran is let through; anything else still fails the run."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))

import knownleaks  # noqa: E402

LIBRARY = "/lib/x86_64-linux-gnu/libEngine.so.5"
BUILD = "52a72f6ff822a4137adf0188e832c85108c35550"
SITES = "libEngine.so.5 %s 0x259ce8b the engine's manager\n" % BUILD


def leak(kind, size, offset):
    return ["%s leak of %d byte(s) in 1 object(s) allocated from:" % (kind, size),
            "    #0 0x7f6d0bcb94c8 in operator new(unsigned long)",
            "    #1 0x7f6d0559ce8b  (%s+0x2b3522c)" % LIBRARY,
            "    #2 0x7f6d0559ce8b  (%s+%s)" % (LIBRARY, offset),
            "    #3 0x7f6d00edd54c in QObject::event(QEvent*) (/lib/libQt5Core.so.5+0x2dd54c)",
            ""]


def report(leaks, total=None, totals="Totals: 87 passed, 0 failed, 0 skipped", extra=()):
    body = [totals, "=" * 20, "==1==ERROR: LeakSanitizer: detected memory leaks", ""]
    for each in leaks:
        body += each
    size = total if total is not None else sum(int(each[0].split()[3]) for each in leaks)
    summary = "SUMMARY: AddressSanitizer: %d byte(s) leaked in 3 allocation(s)." % size
    return body + list(extra) + [summary]


def log_of(tests):
    lines = []
    for number, (name, output, failed) in enumerate(tests, 1):
        lines += ["%d/9 Testing: %s" % (number, name), "Output:", "-" * 28] + output
        lines += ["<end of output>", "Test time =   1.00 sec", "-" * 58,
                  "Test Failed." if failed else "Test Passed.", ""]
    return "\n".join(lines) + "\n"


class KnownLeaks(unittest.TestCase):
    CASES = [
        # (name, output of the one failed test, build id of the library that ran, let through)
        ("a leak at a listed site", report([leak("Direct", 264, "0x259ce8b")]), BUILD, True),
        ("direct and indirect leaks, each at the site",
         report([leak("Direct", 264, "0x259ce8b"), leak("Indirect", 8, "0x259ce8b")]), BUILD, True),
        ("a leak at another address of the library", report([leak("Direct", 264, "0x259ce8c")]),
         BUILD, False),
        ("one leak of two at no listed site",
         report([leak("Direct", 264, "0x259ce8b"), leak("Indirect", 8, "0x100")]), BUILD, False),
        ("another build of the library", report([leak("Direct", 264, "0x259ce8b")]),
         "0" * 40, False),
        ("a memory error beside the leak",
         report([leak("Direct", 264, "0x259ce8b")], extra=["==1==ERROR: AddressSanitizer: "
                                                           "heap-use-after-free"]), BUILD, False),
        ("undefined behaviour beside the leak",
         report([leak("Direct", 264, "0x259ce8b")], extra=["x.cpp:3:5: runtime error: overflow"]),
         BUILD, False),
        ("a failed test function",
         report([leak("Direct", 264, "0x259ce8b")], totals="Totals: 86 passed, 1 failed"),
         BUILD, False),
        ("a test that did not end", report([leak("Direct", 264, "0x259ce8b")], totals=""),
         BUILD, False),
        ("a summary larger than the leaks read",
         report([leak("Direct", 264, "0x259ce8b")], total=300), BUILD, False),
        ("a failure without a leak report", ["FAIL!  : TestX::f() Compared values differ"],
         BUILD, False),
    ]

    def verdict(self, output, build):
        with tempfile.TemporaryDirectory() as folder:
            log, sites = os.path.join(folder, "LastTest.log"), os.path.join(folder, "sites.txt")
            with open(log, "w", encoding="utf-8") as fh:
                fh.write(log_of([("tst_passing", ["Totals: 1 passed, 0 failed"], False),
                                 ("tst_engine", output, True)]))
            with open(sites, "w", encoding="utf-8") as fh:
                fh.write("# comment\n\n" + SITES)
            saved = knownleaks.build_id
            knownleaks.build_id = lambda path: build if path == LIBRARY else None
            try:
                return knownleaks.main(["knownleaks.py", log, sites]) == 0
            finally:
                knownleaks.build_id = saved

    def test_only_listed_sites_of_the_build_that_ran_are_let_through(self):
        for name, output, build, let_through in self.CASES:
            with self.subTest(name):
                self.assertEqual(self.verdict(output, build), let_through)


if __name__ == "__main__":
    unittest.main()
