"""The package's commands: `python3 -m standin COMMAND` runs what the scripts run."""

import os
import subprocess
import sys
import tempfile
import unittest
from typing import List, Tuple

from tests.support import DEVSERVER


def run_standin(*args):
    return subprocess.run([sys.executable, "-m", "standin"] + list(args), cwd=DEVSERVER,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)


class CommandsTest(unittest.TestCase):
    def test_commands(self):
        with tempfile.TemporaryDirectory(prefix="standin-test-") as tmp:
            cases: List[Tuple[str, List[str], int, str]] = [
                ("no command", [], 2, "usage: python3 -m standin"),
                ("unknown command", ["serve"], 2, "usage: python3 -m standin"),
                ("fixture stop with nothing running", ["fixture", "stop", "--state-dir", tmp],
                 0, ""),
                ("demo refuses a single user",
                 ["demo", "--state-dir", os.path.join(tmp, "state"), "--client-settings",
                  os.path.join(tmp, "none.ini"), "--user", "a:b"], 2, "at least two --user"),
            ]
            for name, args, status, stderr in cases:
                with self.subTest(name):
                    done = run_standin(*args)
                    self.assertEqual(done.returncode, status, done.stderr)
                    self.assertIn(stderr, done.stderr)


if __name__ == "__main__":
    unittest.main()
