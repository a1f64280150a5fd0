"""The control port's client that the shell scripts run (`python3 -m standin.control`)."""

import os
import subprocess
import sys
import unittest
from typing import ClassVar, List

from tests.support import DEVSERVER, RunningServer


def control(*args):
    env = dict(os.environ, PYTHONPATH=DEVSERVER)
    return subprocess.run([sys.executable, "-m", "standin.control"] + list(args), env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)


class ControlClientTest(unittest.TestCase):
    server: ClassVar[RunningServer]
    ready: ClassVar[str]

    @classmethod
    def setUpClass(cls):
        cls.server = RunningServer()
        cls.ready = os.path.join(cls.server.state_dir, "ready.json")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_port_prints_the_main_port(self):
        done = control(self.ready, "port")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip(), str(self.server.port))

    def test_send_prints_the_answer_and_fails_unless_ok(self):
        cases = [("a command the server takes", "clock", 0, "ok "),
                 ("a command it refuses", "no-such-command", 1, "")]
        for name, command, status, prefix in cases:
            with self.subTest(name):
                done = control(self.ready, "send", command)
                self.assertEqual(done.returncode, status, done.stdout + done.stderr)
                self.assertTrue(done.stdout.startswith(prefix), done.stdout)
                self.assertEqual(len(done.stdout.splitlines()), 1, done.stdout)

    def test_wrong_words_print_the_usage(self):
        cases: List[List[str]] = [[], [self.ready], [self.ready, "send"], [self.ready, "stop"]]
        for args in cases:
            with self.subTest(args=args):
                done = control(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn("usage: python3 -m standin.control", done.stderr)


if __name__ == "__main__":
    unittest.main()
