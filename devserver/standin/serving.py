"""TLS listeners, the handling of one connection, injected faults and the control port.

Every connection carries one request envelope and at most one reply envelope, then closes.
Each connection runs in a thread of its own, so a stalled one holds up no other.
"""

import collections
import json
import logging
import os
import select
import socket
import ssl
import threading
import time
from typing import Any, Dict, Optional, Tuple

from . import certs, crypto, operations, seeding, settings, timetext
from .envelope import Envelope, EnvelopeError, socket_reader
from .storage import DuplicateError, Storage

log = logging.getLogger("standin.serving")

FAULTS = ("wrong-tag", "iv-15", "iv-17", "tag-15", "tag-17",
          "close-after-header", "close-inside-part", "stall", "plain-body", "trickle")
STALL_SECONDS = 60
TRICKLE_GAP = 0.2
HANDSHAKE_TIMEOUT = 30
READ_TIMEOUT = 60
CLOSE_TIMEOUT = 5
CONTROL_LINE_MAX = 4096
SEEDED_MESSAGES_MAX = 100000
# Control commands that seed many records at once: the words after the verb, and the seeder.
BULK_SEEDS = {
    "documents": (("USER", "FOLDER", "COUNT"), seeding.Seeder.documents),
    "users": (("COUNT", "LAST_NAME"), lambda seeder, count, name: seeder.users(count, name)),
    "documentkeys": (("OWNER", "HOLDER", "FIRST_DOCUMENT", "COUNT"), seeding.Seeder.document_keys),
    "folders": (("USER", "PARENT", "COUNT"), seeding.Seeder.folders),
    "folderkeys": (("OWNER", "HOLDER", "FIRST_FOLDER", "COUNT"), seeding.Seeder.folder_keys),
    "documentholders": (("OWNER", "DOCUMENT", "FIRST_HOLDER", "COUNT"), seeding.Seeder.document_holders),
    "folderholders": (("OWNER", "FOLDER", "FIRST_HOLDER", "COUNT"), seeding.Seeder.folder_holders),
    "homegroupusers": (("GROUP", "COUNT"), seeding.Seeder.home_group_users),
    "usergroup": (("OWNER", "FIRST_USER", "COUNT"), seeding.Seeder.user_group_of),
    "deleteddocuments": (("USER", "FOLDER", "COUNT"), seeding.Seeder.deleted_documents),
    "revisions": (("USER", "DOCUMENT", "COUNT"), seeding.Seeder.revisions),
    "attachments": (("AUTHOR", "RECIPIENT", "FIRST_DOCUMENT", "COUNT"), seeding.Seeder.attachments),
    "recipients": (("AUTHOR", "FIRST_USER", "COUNT"), seeding.Seeder.recipients),
}
_POLL = 0.5


class HandshakeCounts:
    """Completed, failed and resumed TLS handshakes of each listener."""

    def __init__(self):
        self._lock = threading.Lock()
        self._counts = {}

    def count(self, role: str, outcome: str) -> None:
        with self._lock:
            counts = self._counts.setdefault(role, {"completed": 0, "failed": 0, "resumed": 0})
            counts[outcome] += 1

    def of(self, role: str) -> Tuple[int, int, int]:
        with self._lock:
            counts = self._counts.get(role, {"completed": 0, "failed": 0, "resumed": 0})
            return counts["completed"], counts["failed"], counts["resumed"]


class FaultQueue:
    """Faults waiting for the next connections of the main port, first in first out."""

    def __init__(self):
        self._lock = threading.Lock()
        self._queue = collections.deque()

    def push(self, name: str) -> None:
        if name not in FAULTS:
            raise ValueError(name)
        with self._lock:
            self._queue.append(name)

    def take(self) -> Optional[str]:
        with self._lock:
            return self._queue.popleft() if self._queue else None


def apply_fault(reply: operations.Reply, fault: Optional[str]) -> Tuple[bytes, bool]:
    """Encrypt the reply (unless plain-body) and return the bytes to send, and whether to
    close abruptly after them."""
    env = reply.envelope
    if fault != "plain-body":
        env.encrypt(reply.key)
    if fault == "wrong-tag":
        env.tag = bytes([env.tag[0] ^ 0x01]) + env.tag[1:]
    elif fault in ("iv-15", "tag-15"):
        setattr(env, fault[:-3], getattr(env, fault[:-3])[:15])
    elif fault in ("iv-17", "tag-17"):
        setattr(env, fault[:-3], getattr(env, fault[:-3]) + b"\x00")
    data = env.encode()
    if fault == "close-after-header":
        return data[:len(env.header_bytes())], True
    if fault == "close-inside-part":
        before_code = len(env.header_bytes()) + len(env.hmac) + len(env.iv) + len(env.tag)
        if env.code:
            cut = before_code + len(env.code) // 2
        else:
            cut = len(env.header_bytes()) + len(env.hmac) + len(env.iv) // 2
        return data[:cut], True
    return data, False


def _listen(host, port):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((host, port))
    sock.listen(64)
    sock.settimeout(_POLL)
    return sock


def _tls_context(cert, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    # One TLS 1.3 session ticket per handshake, so that a client can resume. It reaches the
    # client right after the handshake, before the request is read; a client that sends and
    # closes without reading (the terminate) may then reset the connection, and the request
    # is read all the same from what arrived before the reset.
    ctx.num_tickets = 1
    ctx.load_cert_chain(cert, key)
    return ctx


class Server:
    def __init__(self, state_dir: str, client_settings: str, host: str = "127.0.0.1",
                 port: int = 0) -> None:
        self.state_dir = os.path.abspath(state_dir)
        self.client_settings = client_settings
        self.host = host
        self.port = port
        self.stopping = threading.Event()
        self.faults = FaultQueue()
        self.handshakes = HandshakeCounts()
        self.roles = {}
        self.sessions = operations.Sessions()
        self._threads = []
        self._sockets = []
        self.ports = {}
        self.store = None
        self.dispatcher = None
        self.digests = None
        self.certificates = None

    # Start and stop ----------------------------------------------------------------------

    def start(self) -> Dict[str, Any]:
        os.makedirs(self.state_dir, exist_ok=True)
        _write_text(self.path("server.pid"), "%d\n" % os.getpid())
        self.digests = crypto.Digests(*settings.digest_suffixes(self.client_settings))
        self.certificates = certs.CertificateSet(self.state_dir).ensure()
        self.store = Storage(self.path("server.sqlite3"))
        self.dispatcher = operations.Dispatcher(self.store, self.sessions)
        listeners = (("port", "main", "server", self.port),
                     ("wrong_host_port", "wrong-host", "wrong-host", 0),
                     ("untrusted_port", "untrusted", "untrusted", 0),
                     ("expired_port", "expired", "expired", 0),
                     ("cn_only_port", "cn-only", "cn-only", 0))
        for name, role, leaf, port in listeners:
            sock = _listen(self.host, port)
            ctx = _tls_context(*self.certificates.chain(leaf))
            self.ports[name] = sock.getsockname()[1]
            self.roles[name] = role
            self._serve(sock, self._accept_tls, (ctx, role))
        control = _listen("127.0.0.1", 0)
        self.ports["control_port"] = control.getsockname()[1]
        self._serve(control, self._accept_control, ())
        ready = dict(self.ports, ca=self.certificates.ca, pid=os.getpid())
        _write_text(self.path("ready.json"), json.dumps(ready, indent=1) + "\n")
        log.info("ready: %s", json.dumps(ready))
        return ready

    def stop(self) -> None:
        self.stopping.set()
        for thread in self._threads:
            thread.join(timeout=2)
        for sock in self._sockets:
            sock.close()
        if self.store is not None:
            self.store.close()
        for name in ("ready.json", "server.pid"):
            _remove_if_ours(self.path(name))
        log.info("stopped")

    def path(self, name: str) -> str:
        return os.path.join(self.state_dir, name)

    def _serve(self, sock, accept, args):
        self._sockets.append(sock)
        thread = threading.Thread(target=self._accept_loop, args=(sock, accept, args),
                                  name="accept-%d" % sock.getsockname()[1], daemon=True)
        self._threads.append(thread)
        thread.start()

    def _accept_loop(self, sock, accept, args):
        while not self.stopping.is_set():
            try:
                conn, peer = sock.accept()
            except socket.timeout:
                continue
            except OSError as exc:
                if not self.stopping.is_set():
                    log.error("accept failed: %s", exc)
                    time.sleep(_POLL)
                continue
            conn.settimeout(None)
            # Replies and answers leave at once rather than wait for the peer's acknowledgement.
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            accept(conn, peer, *args)

    # The envelope listeners --------------------------------------------------------------

    def _accept_tls(self, conn, peer, ctx, role):
        fault = self.faults.take() if role == "main" else None
        threading.Thread(target=self._connection, args=(conn, peer, ctx, fault, role),
                         name="%s-%s:%d" % (role, peer[0], peer[1]), daemon=True).start()

    def _connection(self, raw, peer, ctx, fault, role):
        conn = None
        try:
            raw.settimeout(HANDSHAKE_TIMEOUT)
            try:
                conn = ctx.wrap_socket(raw, server_side=True)
            except (ssl.SSLError, OSError) as exc:
                self.handshakes.count(role, "failed")
                log.info("%s: handshake with %s failed: %s", role, peer[0], exc)
                return
            self.handshakes.count(role, "completed")
            if conn.session_reused:
                self.handshakes.count(role, "resumed")
            conn.settimeout(READ_TIMEOUT)
            request = Envelope.read(socket_reader(conn))
            log.info("%s: request opcode %d/%d session %d%s", role, request.major_opcode,
                     request.minor_opcode, request.session_id,
                     " fault " + fault if fault else "")
            if fault == "stall" and not self._stall(conn):
                log.info("%s: peer closed during the stall", role)
                return
            reply = self.dispatcher.handle(request)
            if reply is None:
                return
            data, abrupt = apply_fault(reply, fault)
            if fault == "trickle":
                if not self._trickle(conn, data):
                    log.info("%s: peer closed during the trickle", role)
                    return
            else:
                conn.sendall(data)
            if not abrupt:
                self._close_tls(conn)
        except EnvelopeError as exc:
            log.info("%s: bad request envelope: %s", role, exc)
        except (ssl.SSLError, OSError) as exc:
            log.info("%s: connection failed: %s", role, exc)
        except Exception:
            log.exception("%s: request failed", role)
        finally:
            (conn or raw).close()

    def _stall(self, conn):
        """Wait STALL_SECONDS; False as soon as the peer closes (or the server stops)."""
        deadline = time.monotonic() + STALL_SECONDS
        while not self.stopping.is_set():
            left = deadline - time.monotonic()
            if left <= 0:
                return True
            readable, _, _ = select.select([conn], [], [], min(left, _POLL))
            if readable:
                try:
                    if not conn.recv(1):
                        return False
                except (ssl.SSLError, OSError):
                    return False
        return False

    def _trickle(self, conn, data):
        """Send the data a byte at a time, TRICKLE_GAP apart; False as soon as the peer is
        gone (or the server stops)."""
        for i in range(len(data)):
            if self.stopping.is_set():
                return False
            try:
                conn.sendall(data[i:i + 1])
            except (ssl.SSLError, OSError):
                return False
            time.sleep(TRICKLE_GAP)
        return True

    @staticmethod
    def _close_tls(conn):
        try:
            conn.settimeout(CLOSE_TIMEOUT)
            conn.unwrap()
        except (ssl.SSLError, OSError, ValueError):
            pass

    # The control port --------------------------------------------------------------------

    def _accept_control(self, conn, peer):
        threading.Thread(target=self._control, args=(conn,), name="control-%d" % peer[1],
                         daemon=True).start()

    def _control(self, conn):
        try:
            conn.settimeout(READ_TIMEOUT)
            with conn, conn.makefile("rb") as reader:
                while not self.stopping.is_set():
                    line = reader.readline(CONTROL_LINE_MAX + 1)
                    if not line:
                        break
                    if len(line) > CONTROL_LINE_MAX:
                        conn.sendall(b"error line too long\n")
                        break
                    answer = self.command(line.decode("utf-8", "replace").strip())
                    conn.sendall(answer.encode("utf-8") + b"\n")
        except OSError as exc:
            log.info("control: %s", exc)

    def command(self, line: str) -> str:
        words = line.split()
        if not words:
            return "error empty command"
        verb, args = words[0], words[1:]
        if verb == "adduser":
            if len(args) != 2:
                return "error usage: adduser NAME PASSWORD"
            try:
                user_id = operations.add_user(self.store, self.digests, args[0], args[1])
            except DuplicateError:
                log.info("control: adduser refused, the name is taken")
                return "error user exists"
            log.info("control: added user %d", user_id)
            return "ok %d" % user_id
        if verb == "homegroup":
            if len(args) not in (4, 5) or not args[0].isdigit():
                return "error usage: homegroup ID LAST FIRST GROUP [MIDDLE]"
            group_id = operations.set_home_group(self.store, int(args[0]), *args[1:])
            if group_id is None:
                return "error no such user"
            log.info("control: user %s joined home group %d", args[0], group_id)
            return "ok %d" % group_id
        if verb == "messages":
            if (len(args) not in (3, 4) or not all(arg.isdigit() for arg in args)
                    or not 1 <= int(args[2]) <= SEEDED_MESSAGES_MAX
                    or (len(args) == 4 and int(args[3]) > seeding.MESSAGE_BODY_MAX)):
                return ("error usage: messages AUTHOR RECIPIENT COUNT (1 to %d) "
                        "[BODY_BYTES (up to %d)]" % (SEEDED_MESSAGES_MAX, seeding.MESSAGE_BODY_MAX))
            try:
                first, last = seeding.Seeder(self.store).received_messages(*map(int, args))
            except seeding.SeedError as exc:
                log.info("control: messages refused: %s", exc)
                return "error refused"
            log.info("control: %s messages from user %s to user %s", args[2], args[0], args[1])
            return "ok %d %d" % (first, last)
        if verb in BULK_SEEDS:
            words, seed = BULK_SEEDS[verb]
            numbers = [arg for word, arg in zip(words, args) if word != "LAST_NAME"]
            count = args[words.index("COUNT")] if len(args) == len(words) else ""
            if (len(args) != len(words) or not all(arg.isdigit() for arg in numbers)
                    or not 1 <= int(count) <= SEEDED_MESSAGES_MAX):
                return "error usage: %s %s (COUNT 1 to %d)" % (verb, " ".join(words),
                                                             SEEDED_MESSAGES_MAX)
            values = [arg if word == "LAST_NAME" else int(arg) for word, arg in zip(words, args)]
            try:
                first, last = seed(seeding.Seeder(self.store), *values)
            except (seeding.SeedError, DuplicateError) as exc:
                log.info("control: %s refused: %s", verb, exc)
                return "error refused"
            log.info("control: %s %s", verb, " ".join(args))
            return "ok %d %d" % (first, last)
        if verb == "handshakes":
            if len(args) != 1 or args[0] not in self.roles:
                return "error usage: handshakes " + "|".join(sorted(self.roles))
            return "ok %d %d %d" % self.handshakes.of(self.roles[args[0]])
        if verb == "audits":
            if len(args) != 2 or not args[1].isdigit() or int(args[1]) > 0xFFFFFFFF:
                return "error usage: audits NAME FLAGS"
            user_id = operations.set_audits(self.store, self.digests, args[0], int(args[1]))
            if user_id is None:
                return "error no such user"
            log.info("control: audit flags of user %d set", user_id)
            return "ok %d" % user_id
        if verb == "clock":
            return self._clock_command(args)
        if verb == "fault":
            if len(args) != 1 or args[0] not in FAULTS:
                return "error usage: fault " + "|".join(FAULTS)
            self.faults.push(args[0])
            log.info("control: fault %s queued", args[0])
            return "ok"
        return "error unknown command"

    def _clock_command(self, args) -> str:
        """`clock`, `clock set DATE [TIME]`, `clock advance SECONDS`, `clock system`: the
        clock of the stored times and the envelope headers; answers its time."""
        clock = self.store.now
        try:
            if not args:
                moment = clock.moment()
            elif args[0] == "set" and len(args) in (2, 3):
                moment = clock.set(timetext.parse(" ".join(args[1:])))
            elif args[0] == "advance" and len(args) == 2:
                moment = clock.advance(float(args[1]))
            elif args[0] == "system" and len(args) == 1:
                moment = clock.system()
            else:
                return "error usage: clock [set DATE [TIME] | advance SECONDS | system]"
        except timetext.ClockError as exc:
            return "error %s" % exc
        except ValueError:
            return "error usage: clock [set DATE [TIME] | advance SECONDS | system]"
        text = timetext.utc_text(moment)
        if args:
            log.info("control: clock %s, now %s", args[0], text)
        return "ok " + text


def _write_text(path, text):
    tmp = path + ".new"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, path)


def _remove_if_ours(path):
    """Remove a pid or ready file only when it names this process."""
    try:
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
    except OSError:
        return
    try:
        pid = json.loads(text)["pid"] if text.lstrip().startswith("{") else int(text)
    except (ValueError, KeyError, TypeError):
        return
    if pid == os.getpid():
        os.remove(path)
