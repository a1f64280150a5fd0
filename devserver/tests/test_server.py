"""The server over real TLS: logon, sessions, certificates, faults and the control port."""

import os
import socket
import sqlite3
import ssl
import tempfile
import time
import unittest
from typing import ClassVar

from tests.support import (DIGESTS, ZERO_KEY, Envelope, RunningServer, auth_request, fixture,
                           parse_auth_reply, read_to_end, session_request,
                           write_client_settings)
from standin import crypto, dataops
from standin.timetext import OPEN_END
from standin.codes import Ercode, Opcode
from standin.envelope import HEADER_SIZE, BadLength, ShortRead, socket_reader


# An opcode in the operations' range that names no operation.
RESERVED_OPCODE = 3


def read_varints(data):
    values, value, shift = [], 0, 0
    for byte in data:
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            values.append(value)
            value, shift = 0, 0
    return values


def top_level_fields(data):
    """(number, wire type, payload) of each length-delimited or varint field."""
    fields, pos = [], 0
    while pos < len(data):
        start = pos
        while data[pos] & 0x80:
            pos += 1
        pos += 1
        key, = read_varints(data[start:pos])
        number, wire = key >> 3, key & 7
        start = pos
        while data[pos] & 0x80:
            pos += 1
        pos += 1
        value, = read_varints(data[start:pos])
        if wire == 2:
            fields.append((number, wire, data[pos:pos + value]))
            pos += value
        else:
            fields.append((number, wire, value))
    return fields


class ServerCase(unittest.TestCase):
    server: ClassVar[RunningServer]

    @classmethod
    def setUpClass(cls):
        cls.server = RunningServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def logon(self, name, password, **connect_args):
        """A successful logon: (reply envelope, parsed reply, session key)."""
        reply = self.server.exchange(auth_request(name, password), **connect_args)
        self.assertEqual((reply.major_ercode, reply.minor_ercode), (Ercode.NoEr, Ercode.NoEr))
        self.assertTrue(reply.decrypt(ZERO_KEY))
        auth = parse_auth_reply(reply.body)
        return reply, auth, bytes(auth.ekey)


class LogonTest(ServerCase):
    user_id: ClassVar[int]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.user_id = cls.server.add_user("alice", "Correct-Horse")

    def test_round_trip(self):
        self.assertGreater(self.user_id, 99999)
        request = auth_request("alice", "Correct-Horse")
        request.minor_opcode = 0x7FFFFFF0
        raw = self.server.exchange(request)
        self.assertEqual((raw.major_opcode, raw.minor_opcode),
                         (Opcode.AuthenticateUser, 0x7FFFFFF0))
        self.assertNotEqual(raw.session_id, 0)
        self.assertEqual((len(raw.hmac), len(raw.iv), len(raw.tag), len(raw.body)),
                         (0, 16, 16, 0))
        self.assertTrue(raw.code)
        self.assertFalse(Envelope.decode(raw.encode()).decrypt(crypto.new_key()))
        self.assertTrue(raw.decrypt(ZERO_KEY))
        # The session key travels as the last field, 30, packed.
        fields = top_level_fields(raw.body)
        self.assertEqual([(n, t) for n, t, _ in fields], [(10, 2), (20, 2), (30, 2)])
        self.assertEqual(len(read_varints(fields[-1][2])), 16)
        auth = parse_auth_reply(raw.body)
        self.assertEqual(len(auth.ekey), 16)
        self.assertTrue(all(0 <= e <= 255 for e in auth.ekey))
        self.assertNotEqual(bytes(auth.ekey), ZERO_KEY)
        self.assertEqual(auth.user.user_id, self.user_id)
        self.assertEqual(auth.user.user_name, DIGESTS.user_name_digest("alice"))
        sd = auth.user.user_security_descriptor
        self.assertTrue(crypto.check_verifier(DIGESTS.password_digest("Correct-Horse"),
                                              sd.password))
        self.assertEqual(sd.active & 1, 1)
        self.assertTrue(sd.HasField("audits"))

    def test_each_logon_opens_its_own_session(self):
        first, _, key1 = self.logon("alice", "Correct-Horse")
        second, _, key2 = self.logon("alice", "Correct-Horse")
        self.assertNotEqual(first.session_id, second.session_id)
        self.assertNotEqual(key1, key2)

    def test_refused_logons(self):
        garbage = Envelope(major_opcode=Opcode.AuthenticateUser, body=b"\xFF\xFF\xFF")
        garbage.encrypt(ZERO_KEY)
        plain = auth_request("alice", "Correct-Horse")
        plain.decrypt(ZERO_KEY)   # the request's body goes out unencrypted
        cases = {
            "bad password": (auth_request("alice", "wrong"), Ercode.ServiceBadPasswordEr),
            "password of other case": (auth_request("alice", "correct-horse"),
                                       Ercode.ServiceBadPasswordEr),
            "unknown user": (auth_request("mallory", "Correct-Horse"),
                             Ercode.ServiceNoUserFoundEr),
            "name of other case": (auth_request("Alice", "Correct-Horse"),
                                   Ercode.ServiceNoUserFoundEr),
            "not under the zero key": (auth_request("alice", "Correct-Horse",
                                                    key=crypto.new_key()),
                                       Ercode.ServiceDecryptionAuthenticationEr),
            "plain body": (plain, Ercode.ServiceDecryptionAuthenticationEr),
            "body does not parse": (garbage, Ercode.ProtoParseFromStringEr),
        }
        for name, (request, ercode) in cases.items():
            with self.subTest(name):
                reply = self.server.exchange(request)
                self.assertEqual(reply.major_ercode, ercode)
                self.assertEqual(reply.session_id, 0)
                self.assertEqual((reply.code, reply.body), (b"", b""))

    def test_requests_in_a_session(self):
        logon, _, key = self.logon("alice", "Correct-Horse")
        sid = logon.session_id
        plain = session_request(Opcode.SelectUser, sid, key)
        plain.body = b"\x52\x00"
        cases = {
            "reserved opcode": (session_request(RESERVED_OPCODE, sid, key, b"\x52\x00"),
                                Ercode.ServiceInvalidMajorProtocolEr),
            "outside the operations": (session_request(1000, sid, key),
                                       Ercode.ServiceInvalidMajorProtocolEr),
            "unknown session": (session_request(Opcode.SelectUser, sid ^ 0x5A5A, key, b"\x52"),
                                Ercode.ServiceBadSessionIdEr),
            "session 0": (session_request(Opcode.SelectUser, 0, key, b"\x52"),
                          Ercode.ServiceBadSessionIdEr),
            "other key": (session_request(Opcode.SelectUser, sid, ZERO_KEY, b"\x52"),
                          Ercode.ServiceDecryptionAuthenticationEr),
            "plain body": (plain, Ercode.ServiceDecryptionAuthenticationEr),
        }
        for name, (request, ercode) in cases.items():
            with self.subTest(name):
                request.minor_opcode = 0x7FFFFFDC
                reply = self.server.exchange(request)
                self.assertEqual((reply.major_ercode, reply.minor_ercode), (ercode, Ercode.NoEr))
                self.assertEqual((reply.major_opcode, reply.minor_opcode),
                                 (request.major_opcode, 0x7FFFFFDC))
                self.assertEqual(reply.session_id, request.session_id)
                self.assertEqual((reply.code, reply.body), (b"", b""))

    def test_terminate_session(self):
        logon, _, key = self.logon("alice", "Correct-Horse")
        sid = logon.session_id
        other, _, other_key = self.logon("alice", "Correct-Horse")

        # A terminate under the wrong key does not end the session.
        with self.server.send(session_request(Opcode.TerminateUserSession, sid, ZERO_KEY,
                                              b"\x01")) as conn:
            self.assertEqual(read_to_end(conn), b"")
        probe = session_request(RESERVED_OPCODE, sid, key)
        self.assertEqual(self.server.exchange(probe).major_ercode,
                         Ercode.ServiceInvalidMajorProtocolEr)

        # The client's terminate: empty body, no reply read.
        with self.server.send(session_request(Opcode.TerminateUserSession, sid, key)) as conn:
            self.assertEqual(read_to_end(conn), b"")
        for session_id, session_key, ercode in (
                (sid, key, Ercode.ServiceBadSessionIdEr),
                (other.session_id, other_key, Ercode.ServiceInvalidMajorProtocolEr)):
            with self.subTest(session=session_id):
                probe = session_request(RESERVED_OPCODE, session_id, session_key)
                self.assertEqual(self.server.exchange(probe).major_ercode, ercode)

    def test_forgotten_sessions_are_refused_and_a_new_logon_works(self):
        first, _, first_key = self.logon("alice", "Correct-Horse")
        second, _, second_key = self.logon("alice", "Correct-Horse")
        answer = self.server.control("forgetsessions", "forgetsessions now")
        self.assertRegex(answer[0], r"^ok \d+$")
        self.assertGreaterEqual(int(answer[0].split()[1]), 2)
        self.assertEqual(answer[1], "error usage: forgetsessions")
        for session_id, key in ((first.session_id, first_key), (second.session_id, second_key)):
            with self.subTest(session=session_id):
                probe = session_request(RESERVED_OPCODE, session_id, key)
                self.assertEqual(self.server.exchange(probe).major_ercode,
                                 Ercode.ServiceBadSessionIdEr)
        # The records stay: the same user logs on again into a new session.
        renewed, auth, key = self.logon("alice", "Correct-Horse")
        self.assertEqual(auth.user.user_id, self.user_id)
        probe = session_request(RESERVED_OPCODE, renewed.session_id, key)
        self.assertEqual(self.server.exchange(probe).major_ercode,
                         Ercode.ServiceInvalidMajorProtocolEr)
        self.assertEqual(self.server.control("forgetsessions"), ["ok 1"])

    def test_terminate_closed_without_reading(self):
        # The client's way: write the terminate and close at once, leaving the session ticket
        # that TLS 1.3 sends after the handshake unread. The request must still count.
        for attempt in range(10):
            with self.subTest(attempt=attempt):
                logon, _, key = self.logon("alice", "Correct-Horse")
                conn = self.server.send(session_request(Opcode.TerminateUserSession,
                                                        logon.session_id, key))
                conn.close()
                probe = session_request(RESERVED_OPCODE, logon.session_id, key)
                deadline = time.monotonic() + 5
                while True:
                    ercode = self.server.exchange(probe).major_ercode
                    if ercode == Ercode.ServiceBadSessionIdEr or time.monotonic() > deadline:
                        break
                    time.sleep(0.05)
                self.assertEqual(ercode, Ercode.ServiceBadSessionIdEr)

    def test_user_row(self):
        with sqlite3.connect(os.path.join(self.server.state_dir, "server.sqlite3")) as db:
            columns = [r[1] for r in db.execute("PRAGMA table_info(vorn_user)")]
            active, = db.execute(
                "SELECT json_extract(user_security_descriptor, '$.active') FROM vorn_user "
                "WHERE user_id = ?", (self.user_id,)).fetchone()
        self.assertEqual(columns, ["user_id", "user_group_id", "user_name", "user_last_name",
                                   "user_first_name", "user_middle_name", "user_description",
                                   "user_properties", "user_security_descriptor"])
        self.assertEqual(active & 1, 1)


class DataOverWireTest(ServerCase):
    user_id: ClassVar[int]

    """Data operations through the envelope, under the session key."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.user_id = cls.server.add_user("olga", "first-pass")

    def operation(self, session, opcode, name, request):
        """(major error code, parsed reply) of one request in the session."""
        logon, key = session
        body = request if isinstance(request, bytes) else request.SerializeToString()
        raw = self.server.exchange(session_request(opcode, logon.session_id, key, body))
        self.assertEqual(raw.minor_ercode, Ercode.NoEr)
        self.assertTrue(raw.decrypt(key))
        reply = dataops.message_class(name)()
        reply.ParseFromString(raw.body)
        return raw.major_ercode, reply

    def test_insert_select_and_refuse(self):
        logon, _, key = self.logon("olga", "first-pass")
        session = (logon, key)
        insert = dataops.message_class("InsertFolderRequest")()
        insert.folder.folder_user_id = self.user_id
        insert.folder.folder_name = "Inbox 'one'; --"
        ercode, reply = self.operation(session, Opcode.InsertFolder, "InsertFolderReply", insert)
        self.assertEqual(ercode, Ercode.NoEr)
        folder_id = reply.folder.folder_id

        select = dataops.message_class("SelectFolderRequest")()
        select.table_name.append("vorn_folder")
        select.folder_columns.folder_id = "folder_id"
        select.folder_columns.folder_name = "folder_name"
        select.sql_clauses.where_clause.append("folder_user_id = %d" % self.user_id)
        ercode, reply = self.operation(session, Opcode.SelectFolder, "SelectFolderReply", select)
        self.assertEqual(ercode, Ercode.NoEr)
        self.assertEqual([(f.folder_id, f.folder_name) for f in reply.folder],
                         [(folder_id, "Inbox 'one'; --")])

        delete = dataops.message_class("DeleteFolderRequest")()
        delete.folder.folder_id = folder_id + 1000
        ercode, reply = self.operation(session, Opcode.DeleteFolder, "DeleteFolderReply", delete)
        self.assertEqual(ercode, Ercode.ServiceBadFolderIdEr)
        ercode, _ = self.operation(session, Opcode.SelectFolder, "SelectFolderReply", b"\xff")
        self.assertEqual(ercode, Ercode.ProtoParseFromStringEr)

    def test_password_change_takes_effect(self):
        self.server.add_user("pavel", "old-pass")
        logon, auth, key = self.logon("pavel", "old-pass")
        update = dataops.message_class("UpdateUserRequest")()
        update.user.user_id = auth.user.user_id
        update.user.user_security_descriptor.password = crypto.make_verifier(
            DIGESTS.password_digest("new-pass"))
        ercode, _ = self.operation((logon, key), Opcode.UpdateUser, "UpdateUserReply", update)
        self.assertEqual(ercode, Ercode.NoEr)
        self.assertEqual(self.server.exchange(auth_request("pavel", "old-pass")).major_ercode,
                         Ercode.ServiceBadPasswordEr)
        self.logon("pavel", "new-pass")


class CertificateTest(ServerCase):
    def test_extra_ports_fail_verification(self):
        cases = {
            "wrong host": ("wrong_host_port", "localhost", 62),          # hostname mismatch
            "untrusted authority": ("untrusted_port", "localhost", 20),  # unknown issuer
            "expired": ("expired_port", "localhost", 10),                # has expired
            "main port under another name": ("port", "example.invalid", 62),
            "name only in the common name": ("cn_only_port", "localhost", 62),
        }
        for name, (port, host_name, code) in cases.items():
            with self.subTest(name):
                with self.assertRaises(ssl.SSLCertVerificationError) as caught:
                    self.server.connect(port=self.server.ready[port], host_name=host_name,
                                        common_name=False)
                self.assertEqual(caught.exception.verify_code, code)

    def test_cn_only_port_names_the_host_in_its_common_name_only(self):
        # Trusted, current, and accepted for localhost only by a client that falls back to
        # the common name.
        with self.server.connect(port=self.server.ready["cn_only_port"], common_name=True) as conn:
            cert = conn.getpeercert()
        self.assertNotIn("subjectAltName", cert)
        self.assertIn((("commonName", "localhost"),), cert["subject"])

    def test_main_port_verifies_by_name_and_address(self):
        self.server.add_user("carol", "pw")
        for host_name in ("localhost", "127.0.0.1"):
            with self.subTest(host_name):
                self.logon("carol", "pw", host_name=host_name)

    def test_handshakes_are_counted_per_listener(self):
        self.server.add_user("ivan", "pw")

        def counts(key):
            answer, = self.server.control("handshakes " + key)
            verb, *numbers = answer.split()
            self.assertEqual(verb, "ok")
            return [int(n) for n in numbers]

        main, wrong = counts("port"), counts("wrong_host_port")
        for version in (ssl.TLSVersion.TLSv1_3, ssl.TLSVersion.TLSv1_2):
            with self.subTest(version=version):
                ctx = self.server.tls_context()
                ctx.maximum_version = version
                session = None
                for _ in range(2):
                    raw = socket.create_connection(("127.0.0.1", self.server.port), timeout=10)
                    with ctx.wrap_socket(raw, server_hostname="localhost", session=session) as conn:
                        conn.sendall(auth_request("ivan", "pw").encode())
                        Envelope.read(socket_reader(conn))
                        session = conn.session
                main[0] += 2
                main[2] += 1
                # The server counts before it answers: the counts are final now.
                self.assertEqual(counts("port"), main)
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.server.connect(port=self.server.ready["wrong_host_port"])
        wrong[1] += 1
        deadline = time.monotonic() + 5
        while counts("wrong_host_port") != wrong and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(counts("wrong_host_port"), wrong)
        for bad in ("handshakes", "handshakes control_port", "handshakes port port"):
            with self.subTest(bad):
                answer, = self.server.control(bad)
                self.assertTrue(answer.startswith("error usage"), answer)

    def test_tls_1_2_is_accepted(self):
        self.server.add_user("dave", "pw")
        ctx = self.server.tls_context()
        ctx.maximum_version = ssl.TLSVersion.TLSv1_2
        raw = socket.create_connection(("127.0.0.1", self.server.port), timeout=10)
        with ctx.wrap_socket(raw, server_hostname="localhost") as conn:
            self.assertEqual(conn.version(), "TLSv1.2")
            conn.sendall(auth_request("dave", "pw").encode())
            reply = Envelope.read(socket_reader(conn))
        self.assertEqual(reply.major_ercode, Ercode.NoEr)


class FaultTest(ServerCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.server.add_user("erin", "pw")

    def faulty_logon(self, fault):
        """Queue the fault, log on, return every byte the server sent."""
        self.assertEqual(self.server.control("fault " + fault), ["ok"])
        with self.server.send(auth_request("erin", "pw")) as conn:
            return read_to_end(conn)

    def test_reply_faults(self):
        def header_and_lengths(data):
            env, lengths = Envelope.decode_header(data[:HEADER_SIZE])
            return env, lengths

        for fault in ("iv-15", "iv-17", "tag-15", "tag-17"):
            with self.subTest(fault):
                data = self.faulty_logon(fault)
                env, lengths = header_and_lengths(data)
                self.assertEqual(lengths[1 if fault.startswith("iv") else 2], int(fault[-2:]))
                self.assertEqual(len(data), HEADER_SIZE + sum(lengths))
                with self.assertRaises(BadLength):
                    Envelope.decode(data)

        with self.subTest("wrong-tag"):
            reply = Envelope.decode(self.faulty_logon("wrong-tag"))
            self.assertEqual(reply.major_ercode, Ercode.NoEr)
            self.assertTrue(reply.code)
            self.assertFalse(reply.decrypt(ZERO_KEY))

        with self.subTest("close-after-header"):
            data = self.faulty_logon("close-after-header")
            self.assertEqual(len(data), HEADER_SIZE)
            env, lengths = header_and_lengths(data)
            self.assertEqual((env.major_ercode, env.minor_ercode), (1, 1))
            self.assertGreater(lengths[3], 0)

        with self.subTest("close-inside-part"):
            data = self.faulty_logon("close-inside-part")
            _, lengths = header_and_lengths(data)
            self.assertGreater(len(data), HEADER_SIZE + 32)
            self.assertLess(len(data), HEADER_SIZE + sum(lengths))
            with self.assertRaises(ShortRead):
                Envelope.decode(data)

        with self.subTest("plain-body"):
            reply = Envelope.decode(self.faulty_logon("plain-body"))
            self.assertEqual((reply.code, reply.iv, reply.tag), (b"", bytes(16), bytes(16)))
            self.assertEqual(len(parse_auth_reply(reply.body).ekey), 16)

    def test_trickle_sends_a_byte_at_a_time(self):
        self.assertEqual(self.server.control("fault trickle"), ["ok"])
        with self.server.send(auth_request("erin", "pw")) as conn:
            conn.settimeout(5)
            first = conn.recv(100)
            started = time.monotonic()
            second = conn.recv(100)
            gap = time.monotonic() - started
        self.assertEqual((len(first), len(second)), (1, 1))
        self.assertGreater(gap, 0.1)
        # Closing the connection ends the trickle.
        self.assertTrue(self.server.wait_for_log("peer closed during the trickle"))

    def test_faults_are_taken_in_order(self):
        self.assertEqual(self.server.control("fault close-after-header", "fault wrong-tag"),
                         ["ok", "ok"])
        # Another port takes no fault.
        self.logon("erin", "pw", port=self.server.ready["wrong_host_port"],
                   host_name="wrong.invalid")
        with self.assertRaises(ShortRead):
            self.server.exchange(auth_request("erin", "pw"))
        self.assertFalse(self.server.exchange(auth_request("erin", "pw")).decrypt(ZERO_KEY))
        self.logon("erin", "pw")

    def test_none_lets_one_connection_pass(self):
        self.assertEqual(self.server.control("fault none", "fault close-after-header"),
                         ["ok", "ok"])
        self.logon("erin", "pw")
        with self.assertRaises(ShortRead):
            self.server.exchange(auth_request("erin", "pw"))
        self.logon("erin", "pw")

    def test_stall_holds_only_its_own_connection(self):
        self.assertEqual(self.server.control("fault stall"), ["ok"])
        stalled = self.server.send(auth_request("erin", "pw"))
        try:
            started = time.monotonic()
            self.logon("erin", "pw")
            self.assertLess(time.monotonic() - started, 5)
            stalled.settimeout(2)
            with self.assertRaises(socket.timeout):
                stalled.recv(1)
        finally:
            stalled.close()
        # Closing the stalled connection ends its wait.
        self.assertTrue(self.server.wait_for_log("peer closed during the stall"))


class ControlTest(ServerCase):
    def test_commands(self):
        answers = self.server.control(
            "adduser frank secret", "adduser frank other", "adduser onlyname",
            "adduser a b c", "fault", "fault melt", "bogus", "", "adduser grace secret")
        self.assertRegex(answers[0], r"^ok \d+$")
        self.assertEqual(answers[1], "error user exists")
        for answer in answers[2:8]:
            self.assertTrue(answer.startswith("error "), answer)
        self.assertEqual(int(answers[8].split()[1]), int(answers[0].split()[1]) + 1)

    def test_read_seconds(self):
        answers = self.server.control("readseconds 0", "readseconds x", "readseconds",
                                      "readseconds 1 2", "readseconds 30", "readseconds 10")
        for answer in answers[:4]:
            self.assertTrue(answer.startswith("error usage"), answer)
        self.assertEqual(answers[4:], ["ok", "ok"])

    def test_home_group(self):
        answers = self.server.control(
            "adduser hgfirst secret", "adduser hgsecond secret", "adduser hgthird secret",
            "homegroup 99 Nobody Here Crew", "homegroup x Archer Alice Crew", "homegroup 1 Archer",
            "homegroup 1 Archer Alice Crew Ann Extra")
        first, second, third = (int(a.split()[1]) for a in answers[:3])
        self.assertEqual(answers[3], "error no such user")
        for answer in answers[4:]:
            self.assertTrue(answer.startswith("error usage"), answer)
        made = self.server.control("homegroup %d Archer Alice Crew" % first,
                                   "homegroup %d Brooks Bob Crew" % second,
                                   "homegroup %d Brooks Bob Crew" % second,
                                   "homegroup %d Chen Carol Crew Jane" % third)
        self.assertTrue(made[0].startswith("ok "), made[0])
        self.assertEqual(made, [made[0]] * 4)
        group_id = int(made[0].split()[1])
        db = sqlite3.connect(os.path.join(self.server.state_dir, "server.sqlite3"))
        try:
            users = db.execute("SELECT user_id, user_last_name, user_first_name, user_middle_name, "
                               "user_group_id FROM vorn_user WHERE user_id IN (?, ?, ?) "
                               "ORDER BY user_id", (first, second, third)).fetchall()
            keys = db.execute("SELECT group_key_user_id FROM vorn_group_key "
                              "WHERE group_key_group_id = ? ORDER BY 1", (group_id,)).fetchall()
            names = db.execute(
                "SELECT COUNT(*) FROM vorn_group WHERE group_name = 'Crew'").fetchone()
        finally:
            db.close()
        # Without a middle name given, the user has none.
        self.assertEqual(users, [(first, "Archer", "Alice", None, group_id),
                                 (second, "Brooks", "Bob", None, group_id),
                                 (third, "Chen", "Carol", "Jane", group_id)])
        self.assertEqual(keys, [(first,), (second,), (third,)])
        self.assertEqual(names, (1,))

    def test_received_messages(self):
        author, recipient = (int(a.split()[1]) for a in self.server.control(
            "adduser msgauthor secret", "adduser msgreader secret"))
        answers = self.server.control(
            "messages %d %d 3" % (author, recipient), "messages %d %d 0" % (author, recipient),
            "messages %d %d 100001" % (author, recipient), "messages %d %d" % (author, recipient),
            "messages %d %d 1 8388609" % (author, recipient),
            "messages x %d 1" % recipient, "messages %d %d 1" % (author, author),
            "messages %d 99 1" % author, "messages %d %d 2 5000" % (author, recipient))
        self.assertRegex(answers[0], r"^ok \d+ \d+$")
        first, last = (int(word) for word in answers[0].split()[1:])
        self.assertEqual(last - first, 2)
        for answer in answers[1:6]:
            self.assertTrue(answer.startswith("error usage"), answer)
        self.assertEqual(answers[6:8], ["error refused"] * 2)
        self.assertRegex(answers[8], r"^ok \d+ \d+$")
        padded = int(answers[8].split()[1])
        db = sqlite3.connect(os.path.join(self.server.state_dir, "server.sqlite3"))
        try:
            rows = db.execute("SELECT message_id, message_user_id, message_subject, "
                              "message_user_user_id, message_user_field, message_user_properties "
                              "FROM vorn_message JOIN vorn_message_user ON message_id = "
                              "message_user_message_id WHERE message_user_id = ? "
                              "AND message_id <= ? ORDER BY 1", (author, last)).fetchall()
            bodies = db.execute("SELECT length(CAST(message_body AS BLOB)), "
                                "substr(message_body, 1, 16) FROM vorn_message "
                                "WHERE message_id >= ? ORDER BY 1", (padded,)).fetchall()
        finally:
            db.close()
        self.assertEqual(rows, [(first + n, author, "Message %d" % (n + 1), recipient, 0, 1)
                                for n in range(3)])
        # Padded to the bytes asked for, each still starting with its own text.
        self.assertEqual(bodies, [(5000, "<p>Message 1</p>"), (5000, "<p>Message 2</p>")])

    def test_bulk_seeds(self):
        owner, holder = (int(a.split()[1]) for a in self.server.control(
            "adduser bulkowner secret", "adduser bulkholder secret"))
        answers = self.server.control(
            "documents %d 0 3" % owner, "users 2 Bulk",
            "documents %d 0 0" % owner, "documents %d 0 100001" % owner, "documents %d 0" % owner,
            "users x Bulk", "documentkeys %d %d 1" % (owner, holder),
            "documents %d 999 1" % owner)
        self.assertRegex(answers[0], r"^ok \d+ \d+$")
        first_document, last_document = (int(w) for w in answers[0].split()[1:])
        self.assertEqual(last_document - first_document, 2)
        first_user, last_user = (int(w) for w in answers[1].split()[1:])
        self.assertEqual(last_user - first_user, 1)
        for answer in answers[2:7]:
            self.assertTrue(answer.startswith("error usage"), answer)
        self.assertEqual(answers[7], "error refused")  # not the user's folder
        keys = self.server.control(
            "documentkeys %d %d %d 3" % (owner, holder, first_document),
            "documentkeys %d %d %d 4" % (owner, holder, first_document))
        self.assertEqual(keys, ["ok %d %d" % (first_document, last_document), "error refused"])
        db = sqlite3.connect(os.path.join(self.server.state_dir, "server.sqlite3"))
        try:
            documents = db.execute(
                "SELECT document_id, document_user_id, document_name, sys_end = "
                "(SELECT sys_end FROM vorn_document WHERE document_id = ?) FROM vorn_document "
                "WHERE document_id >= ? ORDER BY 1", (first_document, first_document)).fetchall()
            users = db.execute(
                "SELECT user_id, user_name, user_last_name, user_first_name, "
                "(SELECT COUNT(*) FROM standin_user_password p WHERE p.user_id = u.user_id) "
                "FROM vorn_user u WHERE user_id >= ? ORDER BY 1", (first_user,)).fetchall()
            held = db.execute(
                "SELECT document_key_document_id, document_key_user_id, "
                "document_key_document_name, document_key_properties FROM vorn_document_key "
                "WHERE document_key_user_id = ? ORDER BY 1", (holder,)).fetchall()
        finally:
            db.close()
        self.assertEqual(documents, [(first_document + n, owner, "Document %d" % (n + 1), 1)
                                     for n in range(3)])
        self.assertEqual(users, [(first_user, "Bulk-1", "Bulk", "User 1", 0),
                                 (last_user, "Bulk-1-2", "Bulk", "User 2", 0)])
        # Each key names its own document and is not yet opened.
        self.assertEqual(held, [(first_document + n, holder, "Document %d" % (n + 1), 1)
                                for n in range(3)])

    def test_bulk_seeds_of_folders_holders_and_groups(self):
        owner, holder = (int(a.split()[1]) for a in self.server.control(
            "adduser groupowner secret", "adduser groupholder secret"))
        home = int(self.server.control("homegroup %d Owner Olga Seeded" % owner)[0].split()[1])
        folders, users, documents = self.server.control(
            "folders %d 0 3" % owner, "users 3 Held", "documents %d 0 1" % owner)
        first_folder, last_folder = (int(w) for w in folders.split()[1:])
        first_user, last_user = (int(w) for w in users.split()[1:])
        document = int(documents.split()[1])
        self.assertEqual(last_folder - first_folder, 2)
        answers = self.server.control(
            "folderkeys %d %d %d 3" % (owner, holder, first_folder),
            "documentholders %d %d %d 3" % (owner, document, first_user),
            "folderholders %d %d %d 3" % (owner, first_folder, first_user),
            "homegroupusers %d 2" % home,
            "usergroup %d %d 3" % (owner, first_user),
            # Refused: a folder past the owner's, a holder past the users, no such group,
            # another's folder, members that are no users.
            "folderkeys %d %d %d 4" % (owner, holder, first_folder),
            "documentholders %d %d %d 4" % (owner, document, first_user),
            "homegroupusers 999999 2",
            "folderholders %d %d %d 1" % (holder, first_folder, first_user),
            "usergroup %d 99000000 2" % owner,
            "folders %d 0" % owner)
        self.assertEqual(answers[0], "ok %d %d" % (first_folder, last_folder))
        self.assertEqual(answers[1:3], ["ok %d %d" % (first_user, last_user)] * 2)
        self.assertRegex(answers[3], r"^ok \d+ \d+$")
        members = [int(w) for w in answers[3].split()[1:]]
        self.assertRegex(answers[4], r"^ok \d+ \d+$")
        user_group = int(answers[4].split()[1])
        self.assertEqual(answers[5:10], ["error refused"] * 5)
        self.assertTrue(answers[10].startswith("error usage"), answers[10])
        db = sqlite3.connect(os.path.join(self.server.state_dir, "server.sqlite3"))
        try:
            def rows(sql, *params):
                return db.execute(sql, params).fetchall()
            listed = rows("SELECT folder_id, folder_user_id, folder_name FROM vorn_folder "
                          "WHERE folder_id BETWEEN ? AND ? ORDER BY 1", first_folder, last_folder)
            held = rows("SELECT folder_key_folder_id, folder_key_folder_name FROM vorn_folder_key "
                        "WHERE folder_key_user_id = ? ORDER BY 1", holder)
            document_holders = rows("SELECT document_key_user_id FROM vorn_document_key "
                                    "WHERE document_key_document_id = ? ORDER BY 1", document)
            folder_holders = rows("SELECT folder_key_user_id FROM vorn_folder_key "
                                  "WHERE folder_key_folder_id = ? ORDER BY 1", first_folder)
            home_members = rows("SELECT user_id FROM vorn_user WHERE user_group_id = ? "
                                "AND user_id <> ? ORDER BY 1", home, owner)
            group_members = rows("SELECT user_group_user_user_id FROM vorn_user_group_user "
                                 "WHERE user_group_user_user_group_group_id = ? ORDER BY 1",
                                 user_group)
            group = rows("SELECT user_group_user_id, user_group_name FROM vorn_user_group "
                         "WHERE user_group_group_id = ?", user_group)
        finally:
            db.close()
        self.assertEqual(listed,
                         [(first_folder + n, owner, "Folder %d" % (n + 1)) for n in range(3)])
        # Each key names its own folder.
        self.assertEqual(held, [(first_folder + n, "Folder %d" % (n + 1)) for n in range(3)])
        holders = [(first_user + n,) for n in range(3)]
        self.assertEqual(document_holders, holders)
        self.assertEqual(folder_holders, [(holder,)] + holders)
        self.assertEqual(home_members, [(members[0],), (members[1],)])
        self.assertEqual(group_members, holders)
        self.assertEqual(group, [(owner, "Bench group %d" % first_user)])

    def test_bulk_seeds_of_history_and_attachments(self):
        owner, reader, _ = (int(a.split()[1]) for a in self.server.control(
            "adduser historyowner secret", "adduser historyreader secret",
            "adduser historyother secret"))
        deleted, documents = self.server.control("deleteddocuments %d 0 3" % owner,
                                                 "documents %d 0 3" % owner)
        first_deleted, last_deleted = (int(w) for w in deleted.split()[1:])
        first, last = (int(w) for w in documents.split()[1:])
        answers = self.server.control(
            "revisions %d %d 3" % (owner, first),
            "attachments %d %d %d 3" % (owner, reader, first),
            "recipients %d %d 2" % (owner, reader),
            # Refused: another's document, documents past the author's, the author among the
            # recipients.
            "revisions %d %d 3" % (reader, first),
            "attachments %d %d %d 4" % (owner, reader, first),
            "recipients %d %d 2" % (reader, reader))
        self.assertEqual(answers[0], "ok %d %d" % (first, first))
        self.assertRegex(answers[1], r"^ok \d+ \d+$")
        message = int(answers[1].split()[1])
        self.assertRegex(answers[2], r"^ok \d+ \d+$")
        addressed = int(answers[2].split()[1])
        self.assertEqual(answers[3:], ["error refused"] * 3)
        db = sqlite3.connect(os.path.join(self.server.state_dir, "server.sqlite3"))
        try:
            def rows(sql, *params):
                return db.execute(sql, params).fetchall()
            current = rows("SELECT COUNT(*) FROM vorn_document WHERE document_id BETWEEN ? AND ?",
                           first_deleted, last_deleted)
            ended = rows("SELECT document_id, document_name, sys_end <> ? "
                         "FROM vorn_document_history "
                         "WHERE document_id BETWEEN ? AND ? ORDER BY 1", OPEN_END, first_deleted,
                         last_deleted)
            history = rows("SELECT document_name, sys_start, sys_end, document_modification_date "
                           "FROM vorn_document_history WHERE document_id = ? "
                           "ORDER BY sys_start", first)
            now = rows("SELECT sys_start FROM vorn_document WHERE document_id = ?", first)
            attached = rows("SELECT message_document_document_id, message_document_document_name "
                            "FROM vorn_message_document WHERE message_document_message_id = ? "
                            "ORDER BY 1", message)
            to = rows("SELECT message_user_user_id, message_user_field FROM vorn_message_user "
                      "WHERE message_user_message_id = ? ORDER BY 1", addressed)
        finally:
            db.close()
        self.assertEqual(current, [(0,)])
        self.assertEqual(ended, [(first_deleted + n, "Document %d" % (n + 1), 1) for n in range(3)])
        self.assertEqual([row[0] for row in history], ["Revision 1", "Revision 2", "Revision 3"])
        # One after the other: each ends when the next starts, the current row last.
        for earlier, later in zip(history, history[1:]):
            self.assertEqual(earlier[2], later[1])
        self.assertEqual(history[-1][2], now[0][0])
        self.assertTrue(all(row[1] == row[3] and row[1] < row[2] for row in history))
        self.assertEqual(attached, [(first + n, "Document %d" % (n + 1)) for n in range(3)])
        self.assertEqual([row[0] for row in to], [reader, reader + 1])
        self.assertEqual(len({row[1] for row in to}), 1)

    def test_audit_flags(self):
        user_id = int(self.server.control("adduser ivan Ivan-pass")[0].split()[1])
        answers = self.server.control("audits nobody 6", "audits ivan", "audits ivan -1",
                                      "audits ivan 4294967296", "audits ivan x",
                                      "audits ivan 2097150")
        self.assertEqual(answers[0], "error no such user")
        for answer in answers[1:5]:
            self.assertTrue(answer.startswith("error usage"), answer)
        self.assertEqual(answers[5], "ok %d" % user_id)
        # The logon reply carries the flags; the password still holds.
        _, auth, _ = self.logon("ivan", "Ivan-pass")
        self.assertEqual(auth.user.user_security_descriptor.audits, 2097150)
        self.assertEqual(self.server.control("audits ivan 0"), ["ok %d" % user_id])
        _, auth, _ = self.logon("ivan", "Ivan-pass")
        self.assertEqual(auth.user.user_security_descriptor.audits, 0)

    def test_log_holds_no_secrets(self):
        self.server.add_user("heidi", "Hunter2-pass")
        self.logon("heidi", "Hunter2-pass")
        log = self.server.log()
        for secret in ("Hunter2-pass", DIGESTS.password_digest("Hunter2-pass"),
                       DIGESTS.user_name_digest("heidi")):
            self.assertNotIn(secret, log)

    def test_control_port_is_loopback_plain_tcp(self):
        with socket.create_connection(("127.0.0.1", self.server.ready["control_port"]),
                                      timeout=5) as sock:
            sock.sendall(b"bogus\n")
            self.assertEqual(sock.recv(100), b"error unknown command\n")


class ClockTest(ServerCase):
    """The control port's clock: the times the server stores and stamps its replies with."""

    def insert_document(self, session):
        logon, key = session
        insert = dataops.message_class("InsertDocumentRequest")()
        insert.document.document_name = "Dated"
        raw = self.server.exchange(session_request(Opcode.InsertDocument, logon.session_id, key,
                                                   insert.SerializeToString()))
        self.assertEqual(raw.major_ercode, Ercode.NoEr)
        self.assertTrue(raw.decrypt(key))
        reply = dataops.message_class("InsertDocumentReply")()
        reply.ParseFromString(raw.body)
        return reply.document.document_creation_date

    def test_set_and_advance(self):
        self.server.add_user("tilda", "Tilda-pass")
        set_answer, = self.server.control("clock set 2031-05-06 07:08:09")
        self.assertTrue(set_answer.startswith("ok 2031-05-06 07:08:09."), set_answer)
        logon, _, key = self.logon("tilda", "Tilda-pass")
        # The reply's header carries the clock's time (it runs on from the time set).
        self.assertEqual((logon.year, logon.month, logon.day, logon.hours, logon.minutes),
                         (2031, 5, 6, 7, 8))
        self.assertIn(logon.seconds, range(9, 15))
        created = self.insert_document((logon, key))
        self.assertTrue(created.startswith("2031-05-06 07:08:"), created)
        moved, = self.server.control("clock advance 3600")
        self.assertTrue(moved.startswith("ok 2031-05-06 08:08:"), moved)
        later = self.insert_document((logon, key))
        self.assertTrue(later.startswith("2031-05-06 08:08:"), later)
        self.assertGreater(later, moved[3:])
        read, = self.server.control("clock")
        self.assertGreaterEqual(read[3:], later)

        answers = self.server.control(
            "clock set 2031-05-06 07:00:00", "clock advance -1", "clock advance 1e300",
            "clock set 9999-12-30", "clock set 2031-02-30 00:00:00", "clock set", "clock advance",
            "clock advance soon", "clock stop", "clock system now")
        self.assertEqual(answers[:2], ["error the clock does not go back"] * 2)
        self.assertEqual(answers[2:4],
                         ["error the clock stays within 1753-01-02 to 9999-12-29"] * 2)
        for answer in answers[4:]:
            self.assertTrue(answer.startswith("error usage: clock"), answer)
        # Back on the computer's clock, which is behind: stamps stay after the last one.
        back, = self.server.control("clock system")
        self.assertTrue(back.startswith("ok 2031-05-06 08:08:"), back)
        self.assertGreater(self.insert_document((logon, key)), later)


class FixtureTest(unittest.TestCase):
    def test_stop_without_a_server(self):
        with tempfile.TemporaryDirectory() as tmp:
            run = fixture("stop", "--state-dir", os.path.join(tmp, "never-started"))
            self.assertEqual(run.returncode, 0, run.stderr)

    def test_start_reports_a_bad_settings_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            settings = write_client_settings(tmp, "[Security]\nPasswordDigestSuffix=%s\n"
                                             % ("A" * 32))
            state = os.path.join(tmp, "state")
            run = fixture("start", "--state-dir", state, "--client-settings", settings)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("UserNameDigestSuffix is missing", run.stderr)
            self.assertFalse(os.path.exists(os.path.join(state, "ready.json")))

    def test_stop_ends_the_server(self):
        server = RunningServer()
        pid = server.ready["pid"]
        try:
            self.assertEqual(sorted(server.ready),
                             ["ca", "cn_only_port", "control_port", "expired_port", "pid",
                              "port", "untrusted_port", "wrong_host_port"])
            self.assertTrue(os.path.isabs(server.ready["ca"]))
            self.assertEqual(fixture("stop", "--state-dir", server.state_dir).returncode, 0)
            deadline = time.monotonic() + 5
            while os.path.exists("/proc/%d" % pid) and time.monotonic() < deadline:
                with open("/proc/%d/stat" % pid) as fh:
                    if fh.read().rsplit(")", 1)[1].split()[0] == "Z":
                        break
                time.sleep(0.1)
            self.assertFalse(os.path.exists(os.path.join(server.state_dir, "ready.json")))
            with self.assertRaises(OSError):
                socket.create_connection(("127.0.0.1", server.port), timeout=2).close()
        finally:
            server.stop()


if __name__ == "__main__":
    unittest.main()
