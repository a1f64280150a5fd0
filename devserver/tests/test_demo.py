"""The demo command: a database the server starts on, with the users given to it."""

import os
import subprocess
import unittest
from typing import ClassVar, Tuple

from tests.support import (ZERO_KEY, RunningServer, auth_request, demo, parse_auth_reply,
                           session_request)
from standin import crypto, dataops, demo as demo_maker, settings, storage
from standin.codes import Ercode, Opcode

USERS = ("--user", "ann:first pass:word", "--user", "ben:Second-2")


class DemoTest(unittest.TestCase):
    args: ClassVar[Tuple[str, ...]]
    created: ClassVar["subprocess.CompletedProcess[str]"]
    server: ClassVar[RunningServer]

    @classmethod
    def setUpClass(cls):
        def prepare(state_dir, settings):
            cls.args = ("--state-dir", state_dir, "--client-settings", settings)
            cls.created = demo(*cls.args, *USERS)

        cls.server = RunningServer(prepare=prepare)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def logon(self, name, password):
        reply = self.server.exchange(auth_request(name, password))
        self.assertEqual(reply.major_ercode, Ercode.NoEr)
        self.assertTrue(reply.decrypt(ZERO_KEY))
        auth = parse_auth_reply(reply.body)
        return reply.session_id, bytes(auth.ekey), auth.user.user_id

    def select(self, session, opcode, request):
        session_id, key, _ = session
        raw = self.server.exchange(session_request(opcode, session_id, key,
                                                   request.SerializeToString()))
        self.assertEqual(raw.major_ercode, Ercode.NoEr)
        self.assertTrue(raw.decrypt(key))
        reply = dataops.message_class(dataops.SELECTS[opcode] + "Reply")()
        reply.ParseFromString(raw.body)
        return reply

    def test_created(self):
        self.assertEqual(self.created.returncode, 0, self.created.stderr)
        self.assertIn("user ann: id 100000", self.created.stdout)
        self.assertNotIn("Second-2", self.created.stdout + self.created.stderr)

    def test_users_log_on_and_find_their_data(self):
        ben = self.logon("ben", "Second-2")
        request = dataops.message_class("SelectMessageRequest")()
        request.table_name.append("vorn_message JOIN vorn_message_user ON message_id = "
                                  "message_user_message_id JOIN vorn_user ON message_user_id"
                                  " = user_id")
        request.message_columns.message_subject = "message_subject"
        request.message_columns.message_user_first_name = "user_first_name"
        request.sql_clauses.where_clause.append("message_user_user_id = %d" % ben[2])
        request.sql_clauses.order_by_clause.append("message_creation_date")
        reply = self.select(ben, Opcode.SelectMessage, request)
        self.assertEqual([(m.message_subject, m.message_user_first_name) for m in reply.message],
                         [("Welcome", "Ann"), ("RE: RE: Welcome", "Ann")])

        request = dataops.message_class("SelectDocumentKeyRequest")()
        request.table_name.extend(["vorn_document_key", "vorn_document", "vorn_user"])
        request.document_key_columns.document_key_document_name = "document_name"
        request.sql_clauses.where_clause.extend([
            "document_key_user_id = %d" % ben[2],
            "document_key_security_descriptor..expiration_date > CURRENT_TIMESTAMP - "
            "CURRENT_TIMEZONE", "document_key_document_id = document_id",
            "document_user_id = user_id"])
        request.sql_clauses.order_by_clause.append("document_name")
        reply = self.select(ben, Opcode.SelectDocumentKey, request)
        self.assertEqual([k.document_key_document_name for k in reply.document_key],
                         ["Project plan", "Quarterly report"])
        self.logon("ann", "first pass:word")

    def test_users_audit_the_main_actions(self):
        # Bit n writes the lines of severity n, bit n + 10 their details: opening (1), the
        # logon (4), printing, copying and exporting (7).
        for name, password in (("ann", "first pass:word"), ("ben", "Second-2")):
            reply = self.server.exchange(auth_request(name, password))
            self.assertTrue(reply.decrypt(ZERO_KEY))
            audits = parse_auth_reply(reply.body).user.user_security_descriptor.audits
            for severity in (1, 4, 7):
                with self.subTest(user=name, severity=severity):
                    self.assertTrue(audits & (1 << severity))
                    self.assertTrue(audits & (1 << (severity + 10)))

    def test_the_second_user_grants_a_folder_key_and_a_key_with_the_passcode(self):
        ann = self.logon("ann", "first pass:word")
        ben = self.logon("ben", "Second-2")
        digests = crypto.Digests(*settings.digest_suffixes(self.server.settings))
        passcode = digests.password_digest(demo_maker.PASSCODE)
        store = storage.Storage(os.path.join(self.server.state_dir, demo_maker.DB_NAME))
        try:
            with store.transaction() as db:
                folders = storage.fetch(db, storage.FOLDER_KEY, folder_key_user_id=ann[2])
                documents = storage.fetch(db, storage.DOCUMENT_KEY, document_key_user_id=ann[2])
                owners = {d.document_id: d.document_user_id
                          for d in storage.fetch(db, storage.DOCUMENT)}
        finally:
            store.close()
        self.assertEqual([k.folder_key_folder_name for k in folders], ["Projects"])
        keys = [(k.document_key_document_name,
                 bool(k.document_key_security_descriptor.password)
                 and crypto.check_verifier(passcode, k.document_key_security_descriptor.password))
                for k in documents if owners[k.document_key_document_id] == ben[2]]
        self.assertEqual(keys, [("Notes of Ben", True)])

    def test_a_second_run_leaves_the_data_alone(self):
        run = demo(*self.args, "--user", "x:y", "--user", "z:w")
        self.assertEqual(run.returncode, 1)
        self.assertIn("a server is running", run.stderr)
        self.assertEqual(self.server.exchange(auth_request("x", "y")).major_ercode,
                         Ercode.ServiceNoUserFoundEr)


if __name__ == "__main__":
    unittest.main()
