"""Pointing the client's settings file at the stand-in: the lines set and the lines kept."""

import os
import tempfile
import unittest
from typing import List, Tuple

from standin import clientini

WANTED = [("NetworkSettings", "ServerName", "localhost"), ("NetworkSettings", "ServerPort", "4433")]


class SetValuesTest(unittest.TestCase):
    def test_cases(self):
        cases: List[Tuple[str, List[str], List[str]]] = [
            ("empty file", [],
             ["[NetworkSettings]", "ServerName=localhost", "ServerPort=4433"]),
            ("keys replaced in place, others kept",
             ["[NetworkSettings]", "ServerPort=1", "Timeout=5", "ServerName=old"],
             ["[NetworkSettings]", "ServerPort=4433", "Timeout=5", "ServerName=localhost"]),
            ("missing key added before the section's trailing blank lines",
             ["[NetworkSettings]", "ServerName=x", "", "[General]", "a=1"],
             ["[NetworkSettings]", "ServerName=localhost", "ServerPort=4433", "", "[General]",
              "a=1"]),
            ("new section after a blank line",
             ["[General]", "a=1"],
             ["[General]", "a=1", "", "[NetworkSettings]", "ServerName=localhost",
              "ServerPort=4433"]),
            ("same key in another section untouched",
             ["[Other]", "ServerPort=7", "", "[NetworkSettings]", "ServerName=x"],
             ["[Other]", "ServerPort=7", "", "[NetworkSettings]", "ServerName=localhost",
              "ServerPort=4433"]),
        ]
        for name, lines, expected in cases:
            with self.subTest(name):
                self.assertEqual(clientini.set_values(lines, WANTED), expected)

    def test_point_at_server_takes_the_shared_suffixes(self):
        with tempfile.TemporaryDirectory() as tmp:
            shared = os.path.join(tmp, "shared.ini")
            with open(shared, "w", encoding="utf-8") as fh:
                fh.write("[Security]\nPasswordDigestSuffix=AA\nUserNameDigestSuffix=BB\n")
            conf = os.path.join(tmp, "cfg", "client.conf")
            clientini.point_at_server(conf, shared, "4433")
            with open(conf, encoding="utf-8") as fh:
                text = fh.read()
            self.assertEqual(text, "[NetworkSettings]\nServerName=localhost\nServerPort=4433\n\n"
                                   "[Security]\nPasswordDigestSuffix=AA\nUserNameDigestSuffix=BB\n")
            self.assertFalse(os.path.exists(conf + ".new"))


if __name__ == "__main__":
    unittest.main()
