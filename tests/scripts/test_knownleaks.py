"""The sanitized run's verdict on its tests: a leak is let through only when a suppression entry
or a listed site of the build that ran accounts for it and no frame of the program lies at or
beneath the frame it matched, and only in a test that ctest passed; anything else still fails
the run, whatever kind of program the test runs."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))

import knownleaks  # noqa: E402

LIBRARY = "/lib/x86_64-linux-gnu/libEngine.so.5"
BUILD = "52a72f6ff822a4137adf0188e832c85108c35550"
SITES = "libEngine.so.5 %s 0x259ce8b the engine's manager\n" % BUILD
SUPPRESSIONS = ("# comment\nleak:libfonts.so\nleak:Toolkit::Profile::root\n"
                "leak:Toolkit::Page::setUp\n")
TREE = "/src/tree"
PROGRAM = TREE + "/build-asan/tests/gui/tst_browser"
ALLOCATION = "    #0 0x7f6d0bcb94c8 in operator new(unsigned long) " \
    "../../src/libsanitizer/asan/asan_new_delete.cpp:95 {/lib/libasan.so.8+0xb94c8}"
MAIN = "    #9 0x55d0000010 in main %s/tests/gui/tst_browser.cpp:80 {%s+0x10}" % (TREE, PROGRAM)


def frame(number, function, module, offset=0x1234, source=None):
    """A frame as the sanitized run prints it: with a source location, or with its module's."""
    location = source or "(%s+0x%x)" % (module, offset)
    named = " in " + function if function else " "
    return "    #%d 0x7f6d%08x%s %s {%s+0x%x}" % (number, offset, named, location, module, offset)


def program(number, function, source="tests/gui/tst_browser.cpp:42"):
    return frame(number, function, PROGRAM, 0x4242, "%s/%s" % (TREE, source))


def toolkit(number, function, offset=0x5000):
    return frame(number, function, "/lib/x86_64-linux-gnu/libQt5Toolkit.so.5", offset)


def stack(kind, size, frames):
    return (["%s leak of %d byte(s) in 1 object(s) allocated from:" % (kind, size), ALLOCATION]
            + frames + [MAIN, ""])


def leak(kind, size, offset):
    return stack(kind, size, [frame(1, None, LIBRARY, 0x2b3522c),
                              frame(2, None, LIBRARY, int(offset, 16)),
                              toolkit(3, "QObject::event(QEvent*)")])


QTEST_START = "********* Start testing of TestEngine *********"


def report(leaks, total=None, totals="Totals: 87 passed, 0 failed, 0 skipped", extra=(),
           start=QTEST_START):
    """The output of a QtTest program that leaked; with start and totals None, that of a program
    that prints its own checks."""
    body = ([start, "PASS   : TestEngine::load()"] if start is not None else [])
    body += ([totals] if totals is not None else []) + [
        "=" * 20, "==1==ERROR: LeakSanitizer: detected memory leaks", ""]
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


# The engine's page sets up its contents under a named function of the toolkit.
SET_UP = toolkit(3, "Toolkit::Page::setUp(Toolkit::Site*)", 0x6000)
LOAD = toolkit(4, "Toolkit::Page::load(QUrl const&)", 0x7000)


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
        ("a leak of the program's own code called from a library function at the site",
         report([stack("Direct", 264, [program(1, "BrowserView::attach()"),
                                       frame(2, None, LIBRARY, 0x259ce8b)])]), BUILD, False),
        ("the toolkit's allocation under a named entry, the program's frames above it",
         report([stack("Direct", 96, [toolkit(1, "Toolkit::Context::make()"), toolkit(2, None),
                                      SET_UP, LOAD, program(5, "BrowserTest::load()")])]),
         BUILD, True),
        ("a leak of the program's own code called from under a named entry",
         report([stack("Direct", 96, [program(1, "PageFilter::PageFilter(QObject*)"),
                                      SET_UP, LOAD])]), BUILD, False),
        ("a toolkit template built into the program, called from under a named entry",
         report([stack("Direct", 96, [frame(1, "QList<Filter*>::detach_helper(int)", PROGRAM,
                                            0x4343, "/usr/include/qt5/QtCore/qlist.h:611"),
                                      SET_UP, LOAD])]), BUILD, False),
        # The program's module loaded from outside its folders: its frame is the program's
        # by its source file alone.
        ("a frame of the program known only by its source file, called from under a named entry",
         report([stack("Direct", 96, [frame(1, "WebBrowserModule::load()",
                                            "/opt/client/lib/libWebBrowser.so", 0x4444,
                                            TREE + "/view/webbrowsermodule.cpp:30"),
                                      SET_UP, LOAD])]), BUILD, False),
        ("an entry naming a function of the program",
         report([stack("Direct", 96, [program(1, "Toolkit::Page::setUp()")])]), BUILD, False),
        ("an indirect leak of the program's own held by one under an entry",
         report([stack("Direct", 96, [toolkit(1, "Toolkit::Context::make()"), SET_UP, LOAD]),
                 stack("Indirect", 24, [program(1, "BrowserView::rememberPage()"), LOAD])]),
         BUILD, False),
        ("an indirect leak made on a library's own thread, held by one under an entry",
         report([stack("Direct", 96, [toolkit(1, "Toolkit::Context::make()"), SET_UP, LOAD]),
                 ["Indirect leak of 48 byte(s) in 1 object(s) allocated from:", ALLOCATION,
                  toolkit(1, None), toolkit(2, "start_thread", 0x891f4), ""]]), BUILD, True),
        ("a direct leak made on a library's own thread under no entry",
         report([["Direct leak of 48 byte(s) in 1 object(s) allocated from:", ALLOCATION,
                  toolkit(1, None), toolkit(2, "start_thread", 0x891f4), ""]]), BUILD, False),
        ("a library's entry by module, beneath the program's first use of a font",
         report([stack("Direct", 80, [frame(1, "FcConfigParse", "/lib/libfonts.so.1"),
                                      toolkit(2, "QFont::QFont()"),
                                      program(3, "BrowserView::BrowserView()")])]), BUILD, True),
        # A folder beside the program's whose name begins with the same letters is no part of
        # the program.
        ("a library's entry by module, in a folder beside the program's of a longer name",
         report([stack("Direct", 80, [frame(1, "FcConfigParse", TREE + "-deps/lib/libfonts.so.1",
                                            0x1234, TREE + "-deps/src/fcxml.c:300"),
                                      toolkit(2, "QFont::QFont()"),
                                      program(3, "BrowserView::BrowserView()")])]), BUILD, True),
        ("the entry nearest the allocation decides, as LeakSanitizer looks",
         report([stack("Direct", 40, [toolkit(1, "Toolkit::Profile::root()"),
                                      program(2, "BrowserView::profile()"), SET_UP])]),
         BUILD, True),
        ("an entry matching only above a frame of the program",
         report([stack("Direct", 40, [program(1, "BrowserView::profile()"),
                                      toolkit(2, "Toolkit::Profile::root()")])]), BUILD, False),
    ]

    # Programs that print their own checks (the start-up tests), replay a corpus or start the
    # built program from a script: ctest's result is their own verdict, and their output is read
    # for reports as a QtTest program's is.
    OTHER_PROGRAMS = [
        ("a program of its own checks, with the toolkit's leak under an entry",
         ["PASS: the first window is the console window", "15 passed, 0 failed"]
         + report([stack("Direct", 96, [toolkit(1, "Toolkit::Context::make()"), SET_UP, LOAD,
                                        program(5, "main", "tests/unit/tst_startup.cpp:170")])],
                  start=None, totals=None), BUILD, True),
        ("a script that starts the built program, with a leak at a listed site",
         ["-- without content.rcc: exit status 255"]
         + report([leak("Direct", 264, "0x259ce8b")], start=None, totals=None)
         + ["-- beside content.rcc: still running after 4 s"], BUILD, True),
        ("a program of its own checks, with a leak of the program's own",
         ["15 passed, 0 failed"]
         + report([stack("Direct", 96, [program(1, "ConsoleView::loadDictionary()"),
                                        program(2, "main", "tests/unit/tst_startup.cpp:170")])],
                  start=None, totals=None), BUILD, False),
        ("a program of its own checks, with the program's own leak beside the toolkit's",
         report([stack("Direct", 96, [toolkit(1, "Toolkit::Context::make()"), SET_UP, LOAD]),
                 stack("Indirect", 24, [program(1, "BrowserView::rememberPage()"), LOAD])],
                start=None, totals=None), BUILD, False),
        ("a corpus replay with undefined behaviour beside a known leak",
         report([leak("Direct", 264, "0x259ce8b")], start=None, totals=None,
                extra=["htmlbody.cpp:3:5: runtime error: signed integer overflow"]), BUILD, False),
        ("a program that passed with a memory error of a program it started",
         ["==2==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020",
          "-- console shown"], BUILD, False),
        ("a script that starts the built program twice, each run with its report",
         report([leak("Direct", 264, "0x259ce8b")], start=None, totals=None)
         + report([leak("Direct", 264, "0x259ce8b"), leak("Indirect", 8, "0x259ce8b")],
                  start=None, totals=None), BUILD, True),
        ("a script that starts the built program twice, the second report cut short",
         report([leak("Direct", 264, "0x259ce8b")], start=None, totals=None)
         + report([leak("Direct", 264, "0x259ce8b")], start=None, totals=None)[:-1], BUILD,
         False),
        ("a program whose leak report was cut short",
         report([leak("Direct", 264, "0x259ce8b")], start=None, totals=None, total=528), BUILD,
         False),
    ]

    def run_on(self, output, build, failed=False):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "LastTest.log")
            sites = os.path.join(folder, "sites.txt")
            suppressions = os.path.join(folder, "lsan.supp")
            with open(log, "w", encoding="utf-8") as fh:
                fh.write(log_of([("tst_passing", ["Totals: 1 passed, 0 failed"], False),
                                 ("tst_engine", output, failed)]))
            with open(sites, "w", encoding="utf-8") as fh:
                fh.write("# comment\n\n" + SITES)
            with open(suppressions, "w", encoding="utf-8") as fh:
                fh.write(SUPPRESSIONS)
            saved = knownleaks.build_id
            knownleaks.build_id = lambda path: build if path == LIBRARY else None
            printed = io.StringIO()
            try:
                with redirect_stdout(printed):
                    status = knownleaks.main(["knownleaks.py", log, suppressions, sites, TREE])
                return status == 0, printed.getvalue()
            finally:
                knownleaks.build_id = saved

    def test_only_the_libraries_own_leaks_are_let_through(self):
        # The leak check at exit leaves the exit status as the program left it: ctest passes a
        # test that only leaked, and a test that ctest failed fails the run whatever it leaked.
        for name, output, build, let_through in self.CASES + self.OTHER_PROGRAMS:
            for failed in (False, True):
                with self.subTest(name, ctest="Failed" if failed else "Passed"):
                    self.assertEqual(self.run_on(output, build, failed)[0],
                                     let_through and not failed)

    def test_a_test_that_passed_without_a_report_is_not_listed(self):
        clean, printed = self.run_on(["PASS: the window opens", "3 passed, 0 failed"], BUILD)
        self.assertTrue(clean)
        self.assertNotIn("tst_engine", printed)

    def test_a_leak_that_fails_the_run_is_shown(self):
        output = report([stack("Direct", 96, [program(1, "PageFilter::PageFilter(QObject*)"),
                                              SET_UP, LOAD])])
        printed = self.run_on(output, BUILD)[1]
        self.assertIn("tst_engine: FAILED: a leak of 96 bytes under leak:Toolkit::Page::setUp "
                      "(frame #2) has a frame of the program at or beneath it (#1)", printed)
        self.assertIn("in PageFilter::PageFilter(QObject*) %s/tests/gui/tst_browser.cpp:42" % TREE,
                      printed)

    def test_each_entry_and_site_counts_what_it_matched(self):
        output = report([leak("Direct", 264, "0x259ce8b"), leak("Indirect", 8, "0x259ce8b"),
                         stack("Direct", 96, [toolkit(1, "Toolkit::Context::make()"), SET_UP,
                                              LOAD, program(5, "BrowserTest::load()")])])
        printed = self.run_on(output, BUILD)[1].splitlines()
        self.assertIn("       2        2        272    1      5-5    2-2 the engine's manager",
                      printed)
        self.assertIn("       1        1         96    1      6-6    2-2 leak:Toolkit::Page::setUp",
                      printed)
        self.assertIn("       0        0          0    0        -      - leak:libfonts.so", printed)


class TemplateMatch(unittest.TestCase):
    def test_patterns_match_names_as_leak_sanitizer_matches_them(self):
        for pattern, name, matches in [
                ("WebContentsAdapter::initialize", "Core::WebContentsAdapter::initialize(Site*)",
                 True),
                ("libfontconfig.so", "/lib/x86_64-linux-gnu/libfontconfig.so.1", True),
                ("libfontconfig.so", "/lib/libfont.so", False),
                ("^Core::", "Core::Adapter::initialize()", True),
                ("^Adapter", "Core::Adapter::initialize()", False),
                ("Core::*::initialize", "Core::Adapter::initialize()", True),
                ("Core::*::load", "Core::Adapter::initialize()", False),
                ("initialize()$", "Core::Adapter::initialize()", True),
                ("Adapter$", "Core::Adapter::initialize()", False),
                ("Adapter", "", False)]:
            with self.subTest(pattern=pattern, name=name):
                self.assertEqual(knownleaks.template_match(pattern, name), matches)


if __name__ == "__main__":
    unittest.main()
