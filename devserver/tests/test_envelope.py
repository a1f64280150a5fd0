import datetime
import struct
import unittest
from typing import List

from standin.envelope import (HEADER_SIZE, BadLength, Envelope, EnvelopeError, ShortRead)

WHEN = datetime.datetime(2024, 2, 29, 23, 58, 7, tzinfo=datetime.timezone.utc)
KEY = bytes(range(1, 17))


def lengths_of(data):
    return struct.unpack_from("<5I", data, 72)


class EnvelopeLayoutTest(unittest.TestCase):
    def test_empty_request(self):
        env = Envelope(major_opcode=43, minor_opcode=1, session_id=0x01020304, now=WHEN)
        env.encrypt(KEY)
        data = env.encode()
        self.assertEqual(len(data), 124)
        self.assertEqual(data[0:4], bytes.fromhex("01000000"))
        self.assertEqual(data[4:8], bytes.fromhex("04030201"))
        self.assertEqual(data[8:20], bytes.fromhex("00000000" "E8030000" "01000000"))
        self.assertEqual(struct.unpack_from("<4i", data, 20), (43, 1, 0, 0))
        self.assertEqual(struct.unpack_from("<3I3Q", data, 36), (2024, 2, 29, 23, 58, 7))
        self.assertEqual(lengths_of(data), (0, 16, 16, 0, 0))
        self.assertEqual(data[HEADER_SIZE:], bytes(32))

    def test_request_of_100_bytes(self):
        body = bytes(range(100))
        env = Envelope(major_opcode=2, body=body, now=WHEN)
        env.encrypt(KEY)
        data = env.encode()
        self.assertEqual(len(data), 224)
        self.assertEqual(lengths_of(data), (0, 16, 16, 100, 0))
        self.assertNotEqual(data[124:], body)

        # The tag holds only for the same key and the same first 12 IV bytes.
        cases = {
            "same key": (KEY, lambda iv: iv, True),
            "IV tail changed": (KEY, lambda iv: iv[:12] + b"\xFF" * 4, True),
            "IV head changed": (KEY, lambda iv: bytes([iv[0] ^ 1]) + iv[1:], False),
            "other key": (bytes(16), lambda iv: iv, False),
        }
        for name, (key, change_iv, opens) in cases.items():
            with self.subTest(name):
                got = Envelope.decode(data)
                got.iv = change_iv(got.iv)
                self.assertEqual(got.decrypt(key), opens)
                self.assertEqual(got.body, body if opens else b"")

    def test_header_round_trip(self):
        env = Envelope(major_opcode=42, minor_opcode=0x7FFFFFFA, session_id=0xFFFFFFFE,
                       major_ercode=0x7FFFFFFE, minor_ercode=29, body=b"plain", now=WHEN)
        env.version = 2
        env.hmac = b"mac"
        got = Envelope.decode(env.encode())
        for field in Envelope.__slots__:
            with self.subTest(field):
                self.assertEqual(getattr(got, field), getattr(env, field))

    def test_empty_body_is_not_encrypted(self):
        env = Envelope(major_opcode=2)
        env.encrypt(KEY)
        self.assertEqual((env.code, env.iv, env.tag), (b"", bytes(16), bytes(16)))
        self.assertTrue(env.decrypt(bytes(16)))


class EnvelopeReadTest(unittest.TestCase):
    def encoded(self, iv_len=16, tag_len=16):
        env = Envelope(major_opcode=2, body=b"x" * 10)
        env.encrypt(KEY)
        env.iv = env.iv[:iv_len].ljust(iv_len, b"\0")
        env.tag = env.tag[:tag_len].ljust(tag_len, b"\0")
        return env.encode()

    def reader(self, data):
        requests = []
        pos = 0

        def read_exact(n):
            nonlocal pos
            requests.append(n)
            if pos + n > len(data):
                raise ShortRead("short")
            pos += n
            return data[pos - n:pos]

        return read_exact, requests

    def test_bad_lengths_are_refused_before_any_part(self):
        for iv_len, tag_len in ((15, 16), (17, 16), (16, 15), (16, 17)):
            with self.subTest(iv=iv_len, tag=tag_len):
                read_exact, requests = self.reader(self.encoded(iv_len, tag_len))
                with self.assertRaises(BadLength):
                    Envelope.read(read_exact)
                self.assertEqual(requests, [HEADER_SIZE])

    def test_oversized_part_is_refused(self):
        data = bytearray(self.encoded())
        struct.pack_into("<I", data, 84, 1000)
        read_exact, requests = self.reader(bytes(data))
        with self.assertRaises(BadLength):
            Envelope.read(read_exact, max_part=999)
        self.assertEqual(requests, [HEADER_SIZE])

    def test_short_input(self):
        data = self.encoded()
        for cut in (0, 50, HEADER_SIZE, HEADER_SIZE + 20, len(data) - 1):
            with self.subTest(cut=cut):
                seen: List[Envelope] = []
                with self.assertRaises(ShortRead):
                    Envelope.read(self.reader(data[:cut])[0], on_header=seen.append)
                # The header's codes are known once 92 bytes have come.
                self.assertEqual(len(seen), 1 if cut >= HEADER_SIZE else 0)
        with self.assertRaises(EnvelopeError):
            Envelope.decode(data + b"!")


if __name__ == "__main__":
    unittest.main()
