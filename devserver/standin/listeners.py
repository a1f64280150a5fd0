"""The server: its TLS listeners and the handling of one connection, and the control port.

Every connection carries one request envelope and at most one reply envelope, then closes.
Each connection runs in a thread of its own, so a stalled one holds up no other.
"""

import json
import logging
import os
import select
import socket
import ssl
import threading
import time
from typing import Any, Dict, List, Optional, Tuple

from . import certs, crypto, settings
from .controlport import ControlPort
from .dispatch import Dispatcher, Sessions
from .envelope import Envelope, EnvelopeError, socket_reader
from .faults import FaultQueue, apply_fault
from .storage import Storage

log = logging.getLogger("standin.listeners")

STALL_SECONDS = 60
TRICKLE_GAP = 0.2
HANDSHAKE_TIMEOUT = 30
READ_TIMEOUT = 60
CLOSE_TIMEOUT = 5
_POLL = 0.5


class HandshakeCounts:
    """Completed, failed and resumed TLS handshakes of each listener."""

    def __init__(self) -> None:
        self._lock = threading.Lock()
        self._counts: Dict[str, Dict[str, int]] = {}

    def count(self, role: str, outcome: str) -> None:
        with self._lock:
            counts = self._counts.setdefault(role, {"completed": 0, "failed": 0, "resumed": 0})
            counts[outcome] += 1

    def of(self, role: str) -> Tuple[int, int, int]:
        with self._lock:
            counts = self._counts.get(role, {"completed": 0, "failed": 0, "resumed": 0})
            return counts["completed"], counts["failed"], counts["resumed"]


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
    ctx.num_tickets = 1  # type: ignore[attr-defined]  # Python 3.8+; this mypy's typeshed lacks it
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
        # ready.json key of each TLS listener -> its role in the handshake counts
        self.roles: Dict[str, str] = {}
        self.sessions = Sessions()
        self._threads: List[threading.Thread] = []
        self._sockets: List[socket.socket] = []
        self.ports: Dict[str, int] = {}
        self.store: Optional[Storage] = None

    # Start and stop ----------------------------------------------------------------------

    def start(self) -> Dict[str, Any]:
        os.makedirs(self.state_dir, exist_ok=True)
        _write_text(self.path("server.pid"), "%d\n" % os.getpid())
        digests = crypto.Digests(*settings.digest_suffixes(self.client_settings))
        certificates = certs.CertificateSet(self.state_dir).ensure()
        self.store = store = Storage(self.path("server.sqlite3"))
        dispatcher = Dispatcher(store, self.sessions)
        control = ControlPort(store, digests, self.faults, self.handshakes, self.roles,
                              self.stopping, self.sessions)
        listeners = (("port", "main", "server", self.port),
                     ("wrong_host_port", "wrong-host", "wrong-host", 0),
                     ("untrusted_port", "untrusted", "untrusted", 0),
                     ("expired_port", "expired", "expired", 0),
                     ("cn_only_port", "cn-only", "cn-only", 0))
        for name, role, leaf, port in listeners:
            sock = _listen(self.host, port)
            ctx = _tls_context(*certificates.chain(leaf))
            self.ports[name] = sock.getsockname()[1]
            self.roles[name] = role
            self._serve(sock, self._accept_tls, (ctx, role, dispatcher))
        control_sock = _listen("127.0.0.1", 0)
        self.ports["control_port"] = control_sock.getsockname()[1]
        self._serve(control_sock, self._accept_control, (control,))
        ready: Dict[str, Any] = dict(self.ports, ca=certificates.ca, pid=os.getpid())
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

    def _accept_tls(self, conn: socket.socket, peer: Tuple[Any, ...], ctx: ssl.SSLContext,
                    role: str, dispatcher: Dispatcher) -> None:
        fault = self.faults.take() if role == "main" else None
        threading.Thread(target=self._connection,
                         args=(conn, peer, ctx, fault, role, dispatcher),
                         name="%s-%s:%d" % (role, peer[0], peer[1]), daemon=True).start()

    def _connection(self, raw: socket.socket, peer: Tuple[Any, ...], ctx: ssl.SSLContext,
                    fault: Optional[str], role: str, dispatcher: Dispatcher) -> None:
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
            reply = dispatcher.handle(request)
            if reply is None:
                return
            pieces, abrupt = apply_fault(reply, fault)
            if fault == "trickle":
                if not self._trickle(conn, b"".join(pieces)):
                    log.info("%s: peer closed during the trickle", role)
                    return
            else:
                for piece in pieces:  # a long body is sent as it is, not copied behind a header
                    if piece:
                        conn.sendall(piece)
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

    def _accept_control(self, conn: socket.socket, peer: Tuple[Any, ...],
                        control: ControlPort) -> None:
        threading.Thread(target=control.serve, args=(conn,), name="control-%d" % peer[1],
                         daemon=True).start()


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
