"""Faults injected into the replies of the main port, queued by the control port's `fault`.

Each connection accepted on the main port takes the first fault waiting (a connection whose
handshake fails uses it up all the same); `apply_fault` turns its reply into the bytes the
fault sends.  `stall` and `trickle` change the timing rather than the bytes: the listener
carries them out.
"""

import collections
import threading
from typing import Deque, List, Optional, Tuple

from .dispatch import Reply

# "none" sends the normal reply: it lets one connection pass, so that a fault queued after it
# meets a later one.
FAULTS = ("wrong-tag", "iv-15", "iv-17", "tag-15", "tag-17",
          "close-after-header", "close-inside-part", "stall", "plain-body", "trickle", "none")


class FaultQueue:
    """Faults waiting for the next connections of the main port, first in first out."""

    def __init__(self):
        self._lock = threading.Lock()
        self._queue: Deque[str] = collections.deque()

    def push(self, name: str) -> None:
        if name not in FAULTS:
            raise ValueError(name)
        with self._lock:
            self._queue.append(name)

    def take(self) -> Optional[str]:
        with self._lock:
            return self._queue.popleft() if self._queue else None


def apply_fault(reply: Reply, fault: Optional[str]) -> Tuple[List[bytes], bool]:
    """Encrypt the reply (unless plain-body) and return the bytes to send, in pieces that
    follow one another, and whether to close abruptly after them."""
    env = reply.envelope
    if fault != "plain-body":
        env.encrypt(reply.key)
    if fault == "wrong-tag":
        env.tag = bytes([env.tag[0] ^ 0x01]) + env.tag[1:]
    elif fault in ("iv-15", "tag-15"):
        setattr(env, fault[:-3], getattr(env, fault[:-3])[:15])
    elif fault in ("iv-17", "tag-17"):
        setattr(env, fault[:-3], getattr(env, fault[:-3]) + b"\x00")
    if fault == "close-after-header":
        return [env.encode()[:len(env.header_bytes())]], True
    if fault == "close-inside-part":
        before_code = len(env.header_bytes()) + len(env.hmac) + len(env.iv) + len(env.tag)
        if env.code:
            cut = before_code + len(env.code) // 2
        else:
            cut = len(env.header_bytes()) + len(env.hmac) + len(env.iv) // 2
        return [env.encode()[:cut]], True
    return env.pieces(), False
