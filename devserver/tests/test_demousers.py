"""The demo users: one line "NAME PASSWORD" a user, and each password logs its user on."""

import os
import subprocess
import sys
import unittest
from typing import ClassVar

from tests.support import DEVSERVER, RunningServer, auth_request
from standin.codes import Ercode


def demousers(*args):
    env = dict(os.environ, PYTHONPATH=DEVSERVER)
    return subprocess.run([sys.executable, "-m", "standin.demousers"] + list(args), env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)


class DemoUsersTest(unittest.TestCase):
    made: ClassVar["subprocess.CompletedProcess[str]"]
    server: ClassVar[RunningServer]

    @classmethod
    def setUpClass(cls):
        def prepare(state_dir, settings):
            cls.made = demousers(state_dir, settings, "ann", "ben")

        cls.server = RunningServer(prepare=prepare)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_each_printed_password_logs_its_user_on(self):
        self.assertEqual(self.made.returncode, 0, self.made.stderr)
        lines = [line.split(" ") for line in self.made.stdout.splitlines()]
        self.assertEqual([fields[0] for fields in lines], ["ann", "ben"])
        self.assertTrue(all(len(fields) == 2 for fields in lines), self.made.stdout)
        passwords = [password for _, password in lines]
        self.assertEqual(len(set(passwords)), 2)
        for name, password in lines:
            with self.subTest(name):
                self.assertEqual(self.server.exchange(auth_request(name, password)).major_ercode,
                                 Ercode.NoEr)
        with open(os.path.join(self.server.state_dir, "server.sqlite3"), "rb") as fh:
            stored = fh.read()
        for password in passwords:
            self.assertNotIn(password.encode("ascii"), stored)

    def test_a_database_that_cannot_be_made_prints_no_password(self):
        cases = [("one user", ("ann",), 2),
                 ("a user twice", ("ann", "ann"), 2),
                 ("a server is running", ("dee", "eve"), 1)]
        for name, users, status in cases:
            with self.subTest(name):
                run = demousers(self.server.state_dir, self.server.settings, *users)
                self.assertEqual((run.returncode, run.stdout), (status, ""))


if __name__ == "__main__":
    unittest.main()
