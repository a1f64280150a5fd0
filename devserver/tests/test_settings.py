import os
import tempfile
import unittest

from standin import settings

PW = "0123456789ABCDEF0123456789ABCDEF"
UN = "FEDCBA9876543210FEDCBA9876543210"


class DigestSuffixTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self._tmp.cleanup)

    def read(self, text):
        path = os.path.join(self._tmp.name, "client.ini")
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
        return settings.digest_suffixes(path)

    def test_accepted_forms(self):
        cases = {
            "plain": "[Security]\nPasswordDigestSuffix=%s\nUserNameDigestSuffix=%s\n",
            "quoted, spaced, other sections": "[General]\nx=1\n[Security]\n"
                                              "PasswordDigestSuffix = \"%s\"\n"
                                              "UserNameDigestSuffix=%s\n[Other]\ny=2\n",
            "byte-order mark": "\ufeff[Security]\r\nPasswordDigestSuffix=%s\r\n"
                               "UserNameDigestSuffix=%s\r\n",
        }
        for name, template in cases.items():
            with self.subTest(name):
                self.assertEqual(self.read(template % (PW, UN)), (PW, UN))

    def test_refused_values_are_named_but_not_shown(self):
        bad = PW.lower()
        cases = {
            "missing key": ("[Security]\nPasswordDigestSuffix=%s\n" % PW, "UserNameDigestSuffix"),
            "other section": ("[General]\nPasswordDigestSuffix=%s\nUserNameDigestSuffix=%s\n"
                              % (PW, UN), "PasswordDigestSuffix"),
            "lower case": ("[Security]\nPasswordDigestSuffix=%s\nUserNameDigestSuffix=%s\n"
                           % (bad, UN), "PasswordDigestSuffix"),
            "31 characters": ("[Security]\nPasswordDigestSuffix=%s\nUserNameDigestSuffix=%s\n"
                              % (PW, UN[:31]), "UserNameDigestSuffix"),
            "key case differs": ("[Security]\npassworddigestsuffix=%s\nUserNameDigestSuffix=%s\n"
                                 % (PW, UN), "PasswordDigestSuffix"),
        }
        for name, (text, key) in cases.items():
            with self.subTest(name):
                with self.assertRaises(settings.SettingsError) as caught:
                    self.read(text)
                self.assertIn(key, str(caught.exception))
                self.assertNotIn(bad, str(caught.exception))
                self.assertNotIn(UN[:31], str(caught.exception))

    def test_missing_file(self):
        with self.assertRaises(settings.SettingsError):
            settings.digest_suffixes(os.path.join(self._tmp.name, "absent.ini"))


if __name__ == "__main__":
    unittest.main()
