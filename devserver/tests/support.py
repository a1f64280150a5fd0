"""Shared helpers of the stand-in server's tests: a started server and a small client."""

import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import time

from standin import crypto, schema
from standin.codes import Opcode
from standin.envelope import Envelope, EnvelopeError, socket_reader

DEVSERVER = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FIXTURE = os.path.join(DEVSERVER, "fixture.py")
DEMO = os.path.join(DEVSERVER, "demo.py")
PASSWORD_SUFFIX = "0123456789ABCDEF0123456789ABCDEF"
USER_NAME_SUFFIX = "A5A5A5A5B6B6B6B6C7C7C7C7D8D8D8D8"
DIGESTS = crypto.Digests(PASSWORD_SUFFIX, USER_NAME_SUFFIX)
ZERO_KEY = bytes(16)
IO_TIMEOUT = 15


def write_client_settings(directory, text=None):
    path = os.path.join(directory, "client.ini")
    if text is None:
        text = ("[General]\nlanguage=en\n\n[Security]\nPasswordDigestSuffix=%s\n"
                "UserNameDigestSuffix=%s\n" % (PASSWORD_SUFFIX, USER_NAME_SUFFIX))
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    return path


def demo(*args):
    return subprocess.run([sys.executable, DEMO] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, timeout=60)


def fixture(*args):
    return subprocess.run([sys.executable, FIXTURE] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, timeout=60)


class RunningServer:
    """A server started through fixture.py in a temporary state directory."""

    def __init__(self, prepare=None):
        """prepare(state_dir, settings_path), when given, runs before the server starts."""
        self._tmp = tempfile.TemporaryDirectory(prefix="standin-test-")
        self.dir = self._tmp.name
        self.state_dir = os.path.join(self.dir, "state")
        self.settings = write_client_settings(self.dir)
        if prepare is not None:
            try:
                prepare(self.state_dir, self.settings)
            except BaseException:
                self._tmp.cleanup()
                raise
        run = fixture("start", "--state-dir", self.state_dir, "--client-settings", self.settings)
        if run.returncode != 0:
            self._tmp.cleanup()
            raise RuntimeError("fixture start failed:\n" + run.stdout + run.stderr)
        with open(os.path.join(self.state_dir, "ready.json"), encoding="utf-8") as fh:
            self.ready = json.load(fh)
        self.port = self.ready["port"]

    def stop(self):
        fixture("stop", "--state-dir", self.state_dir)
        self._tmp.cleanup()

    def log(self):
        with open(os.path.join(self.state_dir, "server.log"), encoding="utf-8") as fh:
            return fh.read()

    def wait_for_log(self, text, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in self.log():
                return True
            time.sleep(0.1)
        return False

    # Control port ------------------------------------------------------------------------

    def control(self, *lines):
        """Send the lines on one control connection; return the answers."""
        with socket.create_connection(("127.0.0.1", self.ready["control_port"]),
                                      timeout=IO_TIMEOUT) as sock:
            sock.sendall("".join(line + "\n" for line in lines).encode("utf-8"))
            sock.shutdown(socket.SHUT_WR)
            data = b""
            while True:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                data += chunk
        return data.decode("utf-8").splitlines()

    def add_user(self, name, password):
        answer, = self.control("adduser %s %s" % (name, password))
        if not answer.startswith("ok "):
            raise RuntimeError(answer)
        return int(answer.split()[1])

    # TLS ---------------------------------------------------------------------------------

    def tls_context(self, check_hostname=True, common_name=False):
        """A verifying client context; common_name lets a certificate without subject
        alternative names name the host through its common name."""
        ctx = ssl.create_default_context(cafile=self.ready["ca"])
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
        ctx.check_hostname = check_hostname
        ctx.hostname_checks_common_name = common_name
        return ctx

    def connect(self, port=None, host_name="localhost", check_hostname=True, common_name=False):
        raw = socket.create_connection(("127.0.0.1", port or self.port), timeout=IO_TIMEOUT)
        try:
            ctx = self.tls_context(check_hostname, common_name)
            return ctx.wrap_socket(raw, server_hostname=host_name)
        except BaseException:
            raw.close()
            raise

    def send(self, request, **connect_args):
        conn = self.connect(**connect_args)
        conn.sendall(request.encode())
        return conn

    def exchange(self, request, **connect_args):
        """One request, one reply (raw: codes as sent, body still encrypted)."""
        with self.send(request, **connect_args) as conn:
            return Envelope.read(socket_reader(conn))


def read_to_end(conn):
    data = b""
    while True:
        try:
            chunk = conn.recv(65536)
        except (ssl.SSLError, ConnectionResetError):
            break
        if not chunk:
            break
        data += chunk
    return data


def auth_request(name, password, key=ZERO_KEY, digests=DIGESTS):
    request = schema.message_class("authenticateuserrequest", "AuthenticateUserRequest")()
    request.user.user_name = digests.user_name_digest(name)
    request.user.user_security_descriptor.password = digests.password_digest(password)
    env = Envelope(major_opcode=Opcode.AuthenticateUser, minor_opcode=1, session_id=0,
                   body=request.SerializeToString())
    env.encrypt(key)
    return env


def parse_auth_reply(body):
    reply = schema.message_class("authenticateuserreply", "AuthenticateUserReply")()
    reply.ParseFromString(body)
    return reply


def session_request(opcode, session_id, key, body=b"", minor=1):
    env = Envelope(major_opcode=opcode, minor_opcode=minor, session_id=session_id, body=body)
    env.encrypt(key)
    return env


__all__ = ["RunningServer", "Envelope", "EnvelopeError", "auth_request", "parse_auth_reply",
           "session_request", "read_to_end", "DIGESTS", "ZERO_KEY",
           "demo", "fixture", "write_client_settings"]
