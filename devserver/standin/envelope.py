"""The framed envelope of one request or one reply.

A fixed header of 92 little-endian bytes (twelve 32-bit words, three 64-bit words, five
32-bit part lengths) followed by the five parts: authentication code, initialisation
vector, tag, encrypted body ("code") and plain body, each exactly its length.
"""

import datetime
import socket
import struct
from typing import Callable, List, Optional, Tuple

from . import crypto

HEADER = struct.Struct("<12I3Q5I")
HEADER_SIZE = HEADER.size  # 92
VERSION = 1
FIXED_WORDS = (0, 1000, 1)
# Bound on every part length; a document or message body alone may hold 8 MiB of HTML.
MAX_PART_SIZE = 64 * 1024 * 1024

assert HEADER_SIZE == 92


class EnvelopeError(Exception):
    pass


class ShortRead(EnvelopeError):
    """The connection ended before the announced bytes arrived."""


class BadLength(EnvelopeError):
    """A part length that the receiver refuses before reading any part."""


def _u32(value):
    return int(value) & 0xFFFFFFFF


class Envelope:
    __slots__ = ("version", "session_id", "fixed", "major_opcode", "minor_opcode",
                 "major_ercode", "minor_ercode", "year", "month", "day",
                 "hours", "minutes", "seconds", "hmac", "iv", "tag", "code", "body")

    def __init__(self, major_opcode=0, minor_opcode=1, session_id=0,
                 major_ercode=0, minor_ercode=0, body=b"", now=None):
        self.version = VERSION
        self.session_id = session_id
        self.fixed: Tuple[int, ...] = FIXED_WORDS
        self.major_opcode = major_opcode
        self.minor_opcode = minor_opcode
        self.major_ercode = major_ercode
        self.minor_ercode = minor_ercode
        self.stamp(now)
        self.hmac = b""
        self.iv = bytes(crypto.IV_SIZE)
        self.tag = bytes(crypto.TAG_SIZE)
        self.code = b""
        self.body = bytes(body)

    def stamp(self, now: Optional[datetime.datetime] = None) -> None:
        now = now or datetime.datetime.now(datetime.timezone.utc)
        self.year, self.month, self.day = now.year, now.month, now.day
        self.hours, self.minutes, self.seconds = now.hour, now.minute, now.second

    # Body cipher -------------------------------------------------------------------------

    def encrypt(self, key: bytes) -> bool:
        """Move the body into the code under the key with a fresh IV; an empty body stays."""
        if not self.body:
            return True
        self.iv = crypto.new_iv()
        self.code, self.tag = crypto.aes_gcm_encrypt(key, self.iv, self.body)
        self.body = b""
        return True

    def decrypt(self, key: bytes) -> bool:
        """Move the code into the body; False when the tag does not verify."""
        if not self.code:
            return True
        if len(self.iv) != crypto.IV_SIZE or len(self.tag) != crypto.TAG_SIZE:
            return False
        plain = crypto.aes_gcm_decrypt(key, self.iv, self.code, self.tag)
        if plain is None:
            return False
        self.body = plain
        self.code = b""
        return True

    # Wire form ---------------------------------------------------------------------------

    def header_bytes(self) -> bytes:
        return HEADER.pack(
            _u32(self.version), _u32(self.session_id), *(_u32(w) for w in self.fixed),
            _u32(self.major_opcode), _u32(self.minor_opcode),
            _u32(self.major_ercode), _u32(self.minor_ercode),
            _u32(self.year), _u32(self.month), _u32(self.day),
            int(self.hours), int(self.minutes), int(self.seconds),
            len(self.hmac), len(self.iv), len(self.tag), len(self.code), len(self.body))

    def encode(self) -> bytes:
        return b"".join(self.pieces())

    def pieces(self) -> List[bytes]:
        """The wire form in pieces that follow one another: the header with the short parts,
        then the code and the body as they are (not copied, however long)."""
        return [b"".join((self.header_bytes(), self.hmac, self.iv, self.tag)), self.code,
                self.body]

    @staticmethod
    def _signed(value):
        return value - (1 << 32) if value & 0x80000000 else value

    @classmethod
    def decode_header(cls, data: bytes) -> Tuple["Envelope", Tuple[int, ...]]:
        """Return (envelope without parts, the five part lengths)."""
        if len(data) != HEADER_SIZE:
            raise ShortRead("header needs %d bytes, got %d" % (HEADER_SIZE, len(data)))
        f = HEADER.unpack(data)
        env = cls.__new__(cls)
        env.version, env.session_id = f[0], f[1]
        env.fixed = tuple(f[2:5])
        env.major_opcode, env.minor_opcode = cls._signed(f[5]), cls._signed(f[6])
        env.major_ercode, env.minor_ercode = cls._signed(f[7]), cls._signed(f[8])
        env.year, env.month, env.day = f[9], f[10], f[11]
        env.hours, env.minutes, env.seconds = f[12], f[13], f[14]
        env.hmac = env.iv = env.tag = env.code = env.body = b""
        return env, tuple(f[15:20])

    @staticmethod
    def check_lengths(lengths: Tuple[int, ...], max_part: int = MAX_PART_SIZE) -> None:
        _, iv_len, tag_len, _, _ = lengths
        if iv_len != crypto.IV_SIZE:
            raise BadLength("initialisation vector length %d" % iv_len)
        if tag_len != crypto.TAG_SIZE:
            raise BadLength("tag length %d" % tag_len)
        for n in lengths:
            if n > max_part:
                raise BadLength("part length %d exceeds %d" % (n, max_part))

    @classmethod
    def read(cls, read_exact: Callable[[int], bytes], max_part: int = MAX_PART_SIZE,
             on_header: Optional[Callable[["Envelope"], None]] = None) -> "Envelope":
        """Read one envelope through read_exact(n); on_header(env) sees the header first."""
        env, lengths = cls.decode_header(read_exact(HEADER_SIZE))
        if on_header is not None:
            on_header(env)
        cls.check_lengths(lengths, max_part)
        env.hmac, env.iv, env.tag, env.code, env.body = (read_exact(n) for n in lengths)
        return env

    @classmethod
    def decode(cls, data: bytes, max_part: int = MAX_PART_SIZE) -> "Envelope":
        view = memoryview(bytes(data))
        pos = 0

        def read_exact(n):
            nonlocal pos
            if pos + n > len(view):
                raise ShortRead("wanted %d bytes, %d left" % (n, len(view) - pos))
            chunk = view[pos:pos + n].tobytes()
            pos += n
            return chunk

        env = cls.read(read_exact, max_part)
        if pos != len(view):
            raise EnvelopeError("%d bytes after the envelope" % (len(view) - pos))
        return env


def socket_reader(sock: socket.socket) -> Callable[[int], bytes]:
    """read_exact over a (TLS) socket: exactly n bytes, or ShortRead at end of stream."""

    def read_exact(n):
        chunks = []
        left = n
        while left:
            chunk = sock.recv(min(left, 1 << 20))
            if not chunk:
                raise ShortRead("connection ended %d bytes short" % left)
            chunks.append(chunk)
            left -= len(chunk)
        return b"".join(chunks)

    return read_exact
