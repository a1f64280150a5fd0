"""What the server does with one request envelope, by major opcode.

The logon (AuthenticateUser) runs under the all-zero key and opens a session; every other
request must name a live session in its header and come encrypted under that session's
key.  TerminateUserSession ends the session and gets no reply.  The data operations
(dataops) answer under the session key; an opcode that names no operation is answered
with ServiceInvalidMajorProtocolEr.

The refusals of the logon and of the session checks carry an empty body, so they need no
key on either side; a data operation's refusal carries its reply under the session key.
"""

import logging
import secrets
import threading
import time
from typing import Optional

from google.protobuf.message import DecodeError

from . import crypto, dataops, schema, storage
from .codes import Ercode, Opcode
from .envelope import Envelope

log = logging.getLogger("standin.dispatch")

ZERO_KEY = bytes(crypto.KEY_SIZE)


class Session:
    __slots__ = ("session_id", "user_id", "key", "started")

    def __init__(self, session_id: int, user_id: int, key: bytes) -> None:
        self.session_id = session_id
        self.user_id = user_id
        self.key = key
        self.started = time.time()


class Sessions:
    def __init__(self):
        self._lock = threading.Lock()
        self._by_id = {}

    def open(self, user_id: int) -> Session:
        with self._lock:
            while True:
                session_id = secrets.randbelow(0x7FFFFFFF) + 1
                if session_id not in self._by_id:
                    break
            session = Session(session_id, user_id, crypto.new_key())
            self._by_id[session_id] = session
            return session

    def get(self, session_id: int) -> Optional[Session]:
        with self._lock:
            return self._by_id.get(session_id)

    def close(self, session_id: int) -> Optional[Session]:
        with self._lock:
            return self._by_id.pop(session_id, None)

    def forget_all(self) -> int:
        """Forgets every open session, as a restart does; answers how many there were."""
        with self._lock:
            count = len(self._by_id)
            self._by_id.clear()
            return count


class Reply:
    """A reply envelope with a plain body, and the key under which to encrypt it."""

    __slots__ = ("envelope", "key")

    def __init__(self, envelope: Envelope, key: bytes) -> None:
        self.envelope = envelope
        self.key = key


class Dispatcher:
    def __init__(self, store: storage.Storage, sessions: Sessions) -> None:
        self.store = store
        self.sessions = sessions
        # Handlers of opcodes that need a session: opcode -> callable(request, session) -> Reply
        self.handlers = {}
        self._auth_request = schema.message_class("authenticateuserrequest",
                                                  "AuthenticateUserRequest")
        self._auth_reply = schema.message_class("authenticateuserreply", "AuthenticateUserReply")
        for opcode, operation in dataops.operations(store).items():
            self.handlers[opcode] = self._data_handler(operation)

    def _data_handler(self, operation):
        def handle(request, session):
            try:
                ercode, body = operation(session.user_id, request.body)
            except Exception:  # a fault of the stand-in itself: answer, and keep serving
                log.exception("opcode %d failed", request.major_opcode)
                ercode, body = Ercode.DatabaseExecuteStatementEr, b""
            return self.reply(request, ercode, body=body, key=session.key)
        return handle

    def reply(self, request, ercode, body=b"", key=ZERO_KEY, session_id=None, minor=Ercode.NoEr):
        env = Envelope(major_opcode=request.major_opcode, minor_opcode=request.minor_opcode,
                       session_id=request.session_id if session_id is None else session_id,
                       major_ercode=int(ercode), minor_ercode=int(minor), body=body,
                       now=self.store.now.moment())
        return Reply(env, key)

    @staticmethod
    def _open(request, key):
        """Decrypt the request body; a request that carries a plain body is refused."""
        if request.body:
            return False
        return request.decrypt(key)

    def handle(self, request: Envelope) -> Optional[Reply]:
        """Return the Reply to send, or None when nothing is sent back."""
        op = request.major_opcode
        if op == Opcode.AuthenticateUser:
            return self._authenticate(request)
        session = self.sessions.get(request.session_id)
        if session is None:
            log.info("opcode %d: no session %d", op, request.session_id)
            if op == Opcode.TerminateUserSession:
                return None
            return self.reply(request, Ercode.ServiceBadSessionIdEr)
        if not self._open(request, session.key):
            log.info("opcode %d: request of session %d failed decryption", op, session.session_id)
            if op == Opcode.TerminateUserSession:
                return None
            return self.reply(request, Ercode.ServiceDecryptionAuthenticationEr)
        if op == Opcode.TerminateUserSession:
            self.sessions.close(session.session_id)
            log.info("session %d of user %d terminated", session.session_id, session.user_id)
            return None
        handler = self.handlers.get(op)
        if handler is None:
            log.info("opcode %d: not served", op)
            return self.reply(request, Ercode.ServiceInvalidMajorProtocolEr)
        return handler(request, session)

    def _authenticate(self, request):
        def refuse(ercode):
            return self.reply(request, ercode, session_id=0)

        if not self._open(request, ZERO_KEY):
            log.info("logon: request failed decryption")
            return refuse(Ercode.ServiceDecryptionAuthenticationEr)
        auth = self._auth_request()
        try:
            auth.ParseFromString(request.body)
        except DecodeError:
            log.info("logon: request does not parse")
            return refuse(Ercode.ProtoParseFromStringEr)
        digest = auth.user.user_security_descriptor.password
        found = self.store.find(storage.USER, "user_name", auth.user.user_name) \
            if auth.user.user_name else []
        if len(found) != 1:
            # Spend the same work as a password check, so the answer time does not tell.
            crypto.pbkdf2_hex(digest, "0" * 32)
            log.info("logon: no such user")
            return refuse(Ercode.ServiceNoUserFoundEr)
        user = found[0]
        verifier = user.user_security_descriptor.password
        if (len(digest) != crypto.DIGEST_SIZE or len(verifier) != crypto.VERIFIER_SIZE
                or not crypto.check_verifier(digest, verifier)):
            log.info("logon: bad password for user %d", user.user_id)
            return refuse(Ercode.ServiceBadPasswordEr)
        session = self.sessions.open(user.user_id)
        reply = self._auth_reply()
        reply.sql_diag_rec.sqlc = 0
        reply.user.CopyFrom(user)
        reply.ekey.extend(session.key)
        log.info("logon: user %d, session %d", user.user_id, session.session_id)
        return self.reply(request, Ercode.NoEr, body=reply.SerializeToString(),
                          key=ZERO_KEY, session_id=session.session_id)
