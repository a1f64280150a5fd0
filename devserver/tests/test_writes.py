"""Inserts, updates and deletes: ownership, refusals, history, server-filled values."""

import sqlite3
import unittest
from typing import Any, Dict, List, Tuple

from tests.fixturedb import FUTURE, Fixture
from standin import crypto, dataops, storage
from standin.codes import Ercode, Opcode
from standin.storage import dict_to_message
from standin.timetext import OPEN_END


def make(name, **fields):
    """A request message with the given fields (nested records as dicts)."""
    return dict_to_message(fields, dataops.message_class(name)())


class WriteCase(unittest.TestCase):
    def setUp(self):
        self.fx = Fixture()
        self.addCleanup(self.fx.close)
        self.operations = dataops.operations(self.fx.store)

    def call(self, user, opcode, request):
        operation = self.operations[opcode]
        body = request if isinstance(request, bytes) else request.SerializeToString()
        ercode, reply_body = operation(user, body)
        reply = None
        if operation.reply_cls is not None:
            reply = operation.reply_cls()
            reply.ParseFromString(reply_body)
        return ercode, reply

    def ok(self, user, opcode, request):
        ercode, reply = self.call(user, opcode, request)
        self.assertEqual(ercode, Ercode.NoEr, reply)
        return reply

    def snapshot(self):
        with sqlite3.connect(self.fx.path) as db:
            return list(db.iterdump())

    def one(self, table, **where):
        return self.fx.current(table, **where)


class RefusalTest(WriteCase):
    def cases(self):
        fx = self.fx
        a, b, c = fx.alice, fx.bob, fx.carol
        referenced = (-532, "23504")
        duplicate = (-803, "23505")
        key_of_plan = {"document_key_document_id": fx.plan, "document_key_user_id": b}
        # (name, user, opcode, request, major error code, (sqlc, sqls) or None)
        return [
            ("update another user's document", b, Opcode.UpdateDocument,
             make("UpdateDocumentRequest", document={"document_id": fx.plan,
                                                     "document_name": "Mine"}),
             Ercode.ServiceBadDocumentIdEr, None),
            ("delete another user's document", b, Opcode.DeleteDocument,
             make("DeleteDocumentRequest", document={"document_id": fx.plan}),
             Ercode.ServiceBadDocumentIdEr, None),
            ("new document in another user's folder", b, Opcode.InsertDocument,
             make("InsertDocumentRequest", document={
                 "document_user_id": b, "document_folder_id": fx.projects,
                 "document_name": "x"}), Ercode.ServiceBadFolderIdEr, None),
            ("new document for another owner", a, Opcode.InsertDocument,
             make("InsertDocumentRequest", document={"document_user_id": b,
                                                     "document_name": "x"}),
             Ercode.ServiceBadUserIdEr, None),
            ("new document without a name", a, Opcode.InsertDocument,
             make("InsertDocumentRequest", document={"document_user_id": a,
                                                     "document_name": "  "}),
             Ercode.ServiceBadNameEr, None),
            ("move a document into another user's folder", a, Opcode.UpdateDocument,
             make("UpdateDocumentRequest", document={"document_id": fx.plan,
                                                     "document_folder_id": fx.shared}),
             Ercode.ServiceBadFolderIdEr, None),
            ("paste another user's document", b, Opcode.InsertDocument,
             make("InsertDocumentRequest", document={
                 "document_id": fx.plan, "document_user_id": b, "document_name": "copy"}),
             Ercode.ServiceBadDocumentIdEr, None),
            ("restore another user's document", b, Opcode.InsertDocument,
             make("InsertDocumentRequest", document={
                 "document_id": fx.budget, "document_user_id": b, "document_name": "B",
                 "sys_end": fx.budget_deleted}), Ercode.ServiceBadDocumentSysEndEr, None),
            ("restore a row that does not exist", a, Opcode.InsertDocument,
             make("InsertDocumentRequest", document={
                 "document_id": fx.budget, "document_user_id": a, "document_name": "B",
                 "sys_end": "2000-01-01 00:00:00.000000000000"}),
             Ercode.ServiceBadDocumentSysEndEr, None),
            ("restore a document that exists", a, Opcode.InsertDocument,
             make("InsertDocumentRequest", document={
                 "document_id": fx.plan, "document_user_id": a, "document_name": "P",
                 "sys_end": fx.plan_revisions[1]}), Ercode.ServiceBadDocumentIdEr, None),
            ("delete another user's folder", b, Opcode.DeleteFolder,
             make("DeleteFolderRequest", folder={"folder_id": fx.personal}),
             Ercode.ServiceBadFolderIdEr, None),
            ("delete a folder holding a folder", a, Opcode.DeleteFolder,
             make("DeleteFolderRequest", folder={"folder_id": fx.projects}),
             Ercode.DatabaseEr, referenced),
            ("delete a folder holding a document", a, Opcode.DeleteFolder,
             make("DeleteFolderRequest", folder={"folder_id": fx.archive}),
             Ercode.DatabaseEr, referenced),
            ("move a folder below itself", a, Opcode.UpdateFolder,
             make("UpdateFolderRequest", folder={"folder_id": fx.projects,
                                                 "folder_parent_id": fx.archive}),
             Ercode.ServiceBadFolderIdEr, None),
            ("grant a key to another user's document", b, Opcode.InsertDocumentKey,
             make("InsertDocumentKeyRequest", document_key={
                 "document_key_document_id": fx.plan, "document_key_user_id": fx.dave}),
             Ercode.ServiceBadDocumentIdEr, None),
            ("grant a key to a user who does not exist", a, Opcode.InsertDocumentKey,
             make("InsertDocumentKeyRequest", document_key={
                 "document_key_document_id": fx.plan, "document_key_user_id": 99}),
             Ercode.ServiceBadUserIdEr, None),
            ("a second key for the same holder", a, Opcode.InsertDocumentKey,
             make("InsertDocumentKeyRequest", document_key=key_of_plan),
             Ercode.DatabaseEr, duplicate),
            ("the holder deletes a key", b, Opcode.DeleteDocumentKey,
             make("DeleteDocumentKeyRequest", document_key=key_of_plan),
             Ercode.ServiceBadDocumentKeyIdEr, None),
            ("a third user updates a key", c, Opcode.UpdateDocumentKey,
             make("UpdateDocumentKeyRequest", document_key=dict(key_of_plan,
                                                                document_key_properties=0)),
             Ercode.ServiceBadDocumentKeyIdEr, None),
            ("the holder updates a folder key", b, Opcode.UpdateFolderKey,
             make("UpdateFolderKeyRequest", folder_key={
                 "folder_key_folder_id": fx.projects, "folder_key_user_id": b,
                 "folder_key_security_descriptor": {"expiration_date": FUTURE}}),
             Ercode.ServiceBadFolderKeyIdEr, None),
            ("delete a message that a reply refers to", a, Opcode.DeleteMessage,
             make("DeleteMessageRequest", message={"message_id": fx.hello}),
             Ercode.DatabaseEr, referenced),
            ("a recipient deletes the message itself", b, Opcode.DeleteMessage,
             make("DeleteMessageRequest", message={"message_id": fx.secret}),
             Ercode.ServiceBadMessageIdEr, None),
            ("a recipient updates the message itself", b, Opcode.UpdateMessage,
             make("UpdateMessageRequest", message={"message_id": fx.secret,
                                                   "message_properties": 0}),
             Ercode.ServiceBadMessageIdEr, None),
            ("reply to a message one never received", c, Opcode.InsertMessage,
             make("InsertMessageRequest", message={
                 "message_user_id": c, "message_subject": "RE: Secret",
                 "message_parent_id": fx.secret}), Ercode.ServiceBadMessageIdEr, None),
            ("a message without a subject", a, Opcode.InsertMessage,
             make("InsertMessageRequest", message={"message_user_id": a,
                                                   "message_subject": ""}),
             Ercode.ServiceBadMessageSubjectEr, None),
            ("a recipient changes another recipient's row", c, Opcode.UpdateMessageUser,
             make("UpdateMessageUserRequest", message_user={
                 "message_user_message_id": fx.hello, "message_user_user_id": b,
                 "message_user_properties": 0}), Ercode.ServiceBadMessageUserUserIdEr, None),
            ("a recipient deletes another recipient's row", c, Opcode.DeleteMessageUser,
             make("DeleteMessageUserRequest", message_user={
                 "message_user_message_id": fx.hello, "message_user_user_id": b}),
             Ercode.ServiceBadMessageUserUserIdEr, None),
            ("file a message into another user's folder", b, Opcode.UpdateMessageUser,
             make("UpdateMessageUserRequest", message_user={
                 "message_user_message_id": fx.hello, "message_user_user_id": b,
                 "message_user_message_folder_id": fx.drafts}),
             Ercode.ServiceBadMessageFolderIdEr, None),
            ("delete a message folder holding a message", a, Opcode.DeleteMessageFolder,
             make("DeleteMessageFolderRequest", message_folder={"message_folder_id": fx.drafts}),
             Ercode.DatabaseEr, referenced),
            ("delete a message folder holding a received message", b,
             Opcode.DeleteMessageFolder,
             make("DeleteMessageFolderRequest", message_folder={"message_folder_id": fx.kept}),
             Ercode.DatabaseEr, referenced),
            ("attach to another user's message", b, Opcode.InsertMessageDocument,
             make("InsertMessageDocumentRequest", message_document={
                 "message_document_message_id": fx.hello,
                 "message_document_document_id": fx.bob_notes}),
             Ercode.ServiceBadMessageDocumentMessageIdEr, None),
            ("attach another user's document", a, Opcode.InsertMessageDocument,
             make("InsertMessageDocumentRequest", message_document={
                 "message_document_message_id": fx.draft,
                 "message_document_document_id": fx.bob_notes}),
             Ercode.ServiceBadMessageDocumentDocumentIdEr, None),
            ("members into another user's group", b, Opcode.UpdateUserGroup,
             make("UpdateUserGroupRequest", user_group={"user_group_group_id": fx.team,
                                                        "user_group_name": "Team"},
                  insert_user_id=[fx.dave]), Ercode.ServiceBadUserGroupIdEr, None),
            ("a member who does not exist", a, Opcode.UpdateUserGroup,
             make("UpdateUserGroupRequest", user_group={"user_group_group_id": fx.team,
                                                        "user_group_name": "Team"},
                  insert_user_id=[fx.dave, 99]), Ercode.ServiceBadUserIdEr, None),
            ("another user's password", b, Opcode.UpdateUser,
             make("UpdateUserRequest", user={"user_id": a, "user_security_descriptor": {
                 "password": "A" * 64}}), Ercode.ServiceBadUserIdEr, None),
            ("a password that is no verifier", a, Opcode.UpdateUser,
             make("UpdateUserRequest", user={"user_id": a, "user_security_descriptor": {
                 "password": "secret"}}), Ercode.ServiceBadPasswordEr, None),
            ("a word for another user's dictionary", b, Opcode.InsertDictionary,
             make("InsertDictionaryRequest", dictionary={"dictionary_user_id": a,
                                                         "dictionary_word": "x"}),
             Ercode.ServiceBadUserIdEr, None),
            ("a web page on another user's document", a, Opcode.InsertDocumentWebpage,
             make("InsertDocumentWebpageRequest", document_webpage={
                 "document_webpage_document_id": fx.bob_notes,
                 "document_webpage_url": "https://example.org/"}),
             Ercode.ServiceBadDocumentIdEr, None),
            ("rename another user's folder", b, Opcode.UpdateFolder,
             make("UpdateFolderRequest", folder={"folder_id": fx.personal, "folder_name": "Mine"}),
             Ercode.ServiceBadFolderIdEr, None),
            ("a folder renamed to blanks", a, Opcode.UpdateFolder,
             make("UpdateFolderRequest", folder={"folder_id": fx.personal, "folder_name": "  "}),
             Ercode.ServiceBadNameEr, None),
            ("rename another user's message folder", b, Opcode.UpdateMessageFolder,
             make("UpdateMessageFolderRequest", message_folder={
                 "message_folder_id": fx.drafts, "message_folder_name": "Mine"}),
             Ercode.ServiceBadMessageFolderIdEr, None),
            ("a message folder renamed to blanks", a, Opcode.UpdateMessageFolder,
             make("UpdateMessageFolderRequest", message_folder={
                 "message_folder_id": fx.drafts, "message_folder_name": " "}),
             Ercode.ServiceBadMessageFolderNameEr, None),
            ("move a message folder into another user's", a, Opcode.UpdateMessageFolder,
             make("UpdateMessageFolderRequest", message_folder={
                 "message_folder_id": fx.drafts, "message_folder_parent_id": fx.kept}),
             Ercode.ServiceBadMessageFolderParentIdEr, None),
            ("move a message folder into itself", a, Opcode.UpdateMessageFolder,
             make("UpdateMessageFolderRequest", message_folder={
                 "message_folder_id": fx.drafts, "message_folder_parent_id": fx.drafts}),
             Ercode.ServiceBadMessageFolderParentIdEr, None),
            ("a body that does not parse", a, Opcode.InsertFolder, b"\xff\xff\xff",
             Ercode.ProtoParseFromStringEr, None),
        ]

    def test_refused_writes_change_nothing(self):
        for name, user, opcode, request, ercode, condition in self.cases():
            with self.subTest(name):
                before = self.snapshot()
                got, reply = self.call(user, opcode, request)
                self.assertEqual(got, ercode)
                if condition is not None:
                    self.assertEqual((reply.sql_diag_rec.sqlc, reply.sql_diag_rec.sqls),
                                     condition)
                self.assertEqual(self.snapshot(), before)

    def test_the_refusal_reply_reads_as_the_client_reads_it(self):
        """sqlc -532 is the zig-zag varint 1063 on the wire; sqls exactly five characters."""
        _, body = self.operations[Opcode.DeleteMessage](
            self.fx.alice, make("DeleteMessageRequest",
                                message={"message_id": self.fx.hello}).SerializeToString())
        self.assertIn(b"\x50\xa7\x08", body)   # field 10, sint32 -532
        reply = dataops.message_class("DeleteMessageReply")()
        reply.ParseFromString(body)
        self.assertEqual(reply.sql_diag_rec.sqls, "23504")


class HistoryTest(WriteCase):
    def test_document_update_keeps_the_old_revision(self):
        fx = self.fx
        before = self.one(storage.DOCUMENT, document_id=fx.plan)
        reply = self.ok(fx.alice, Opcode.UpdateDocument, make("UpdateDocumentRequest", document={
            "document_id": fx.plan, "document_name": "Plan B",
            "document_security_descriptor": {"permissions": 1},
            "document_creation_date": "2000-01-01 00:00:00.000000000000"}))
        after = self.one(storage.DOCUMENT, document_id=fx.plan)
        past = fx.history(fx.plan)[-1]
        self.assertEqual(reply.document_modification_date, after.document_modification_date)
        self.assertEqual(after.sys_start, reply.document_modification_date)
        self.assertEqual((past.sys_start, past.sys_end), (before.sys_start, after.sys_start))
        self.assertEqual((past.document_name, past.document_body),
                         (before.document_name, before.document_body))
        # Only what was sent changed; the descriptor attribute by attribute.
        self.assertEqual(after.document_name, "Plan B")
        self.assertEqual(after.document_body, before.document_body)
        self.assertEqual(after.document_creation_date, before.document_creation_date)
        self.assertEqual(after.document_security_descriptor.permissions, 1)
        self.assertEqual(after.document_security_descriptor.expiration_action, 1)
        self.assertEqual(after.document_security_descriptor.expiration_date, OPEN_END)

    def test_message_update_keeps_the_old_revision(self):
        fx = self.fx
        reply = self.ok(fx.alice, Opcode.UpdateMessage, make("UpdateMessageRequest", message={
            "message_id": fx.draft, "message_subject": "Final", "message_user_id": fx.bob,
            "message_chain_cache": "<p>cache</p>"}))
        after = self.one(storage.MESSAGE, message_id=fx.draft)
        with self.fx.store.transaction() as db:
            past, = storage.fetch(db, storage.MESSAGE_HISTORY, message_id=fx.draft)
        self.assertEqual(after.message_modification_date, reply.message_modification_date)
        self.assertEqual((past.message_subject, past.sys_end), ("Draft", after.sys_start))
        self.assertEqual((after.message_subject, after.message_user_id), ("Final", fx.alice))
        self.assertFalse(after.HasField("message_chain_cache"))

    def test_delete_and_restore_a_document(self):
        fx = self.fx
        self.ok(fx.alice, Opcode.DeleteDocument,
                make("DeleteDocumentRequest", document={"document_id": fx.plan}))
        self.assertIsNone(self.one(storage.DOCUMENT, document_id=fx.plan))
        self.assertIsNone(self.one(storage.DOCUMENT_KEY, document_key_document_id=fx.plan))
        ended = fx.history(fx.plan)[-1].sys_end
        reply = self.ok(fx.alice, Opcode.InsertDocument, make("InsertDocumentRequest", document={
            "document_id": fx.plan, "document_user_id": fx.alice, "document_name": "Plan again",
            "document_folder_id": fx.personal, "sys_end": ended}))
        restored = self.one(storage.DOCUMENT, document_id=fx.plan)
        self.assertEqual(reply.document, restored)
        self.assertEqual((restored.document_name, restored.document_folder_id, restored.sys_end),
                         ("Plan again", fx.personal, OPEN_END))
        self.assertEqual(restored.document_body, "<p>Plan v2 with the <b>budget</b></p>")

    def test_new_ids_pass_over_deleted_documents(self):
        fx = self.fx
        reply = self.ok(fx.alice, Opcode.InsertDocument, make("InsertDocumentRequest", document={
            "document_user_id": fx.alice, "document_name": "New"}))
        self.assertGreater(reply.document.document_id, max(fx.scratch, fx.minutes))
        self.assertEqual(reply.document.document_folder_id, 0)
        self.assertEqual(reply.document.document_modification_date,
                         "1753-01-01 00:00:00.000000000000")

    def test_paste_copies_the_source(self):
        fx = self.fx
        reply = self.ok(fx.alice, Opcode.InsertDocument, make("InsertDocumentRequest", document={
            "document_id": fx.plan, "document_user_id": fx.alice,
            "document_folder_id": fx.personal, "document_name": "Plan - Copy (14:03:07.250)"}))
        copy = reply.document
        self.assertNotEqual(copy.document_id, fx.plan)
        self.assertEqual((copy.document_name, copy.document_folder_id),
                         ("Plan - Copy (14:03:07.250)", fx.personal))
        self.assertEqual(copy.document_body, "<p>Plan v2 with the <b>budget</b></p>")
        self.assertEqual(self.one(storage.DOCUMENT, document_id=copy.document_id), copy)


class KeyHolderTest(WriteCase):
    """A holder of a usable key with the update permission on the current version may change
    the document's body and its web pages; nothing else of it."""

    def update(self, user, document_id, **fields):
        return self.call(user, Opcode.UpdateDocument, make(
            "UpdateDocumentRequest", document=dict(fields, document_id=document_id)))

    def change_carols_key(self, **fields):
        key = {"document_key_document_id": self.fx.plan, "document_key_user_id": self.fx.carol}
        self.ok(self.fx.alice, Opcode.UpdateDocumentKey,
                make("UpdateDocumentKeyRequest", document_key=dict(key, **fields)))

    def test_holder_changes_the_body_only(self):
        fx = self.fx
        before = self.one(storage.DOCUMENT, document_id=fx.plan)
        ercode, _ = self.update(fx.carol, fx.plan, document_body="<p>edited</p>",
                                document_name="Taken", document_folder_id=fx.shared)
        self.assertEqual(ercode, Ercode.NoEr)
        after = self.one(storage.DOCUMENT, document_id=fx.plan)
        self.assertEqual(after.document_body, "<p>edited</p>")
        self.assertEqual((after.document_name, after.document_folder_id),
                         (before.document_name, before.document_folder_id))
        self.assertEqual(fx.history(fx.plan)[-1].document_body, before.document_body)

    def test_keys_that_do_not_grant_the_update(self):
        fx = self.fx
        cases: List[Tuple[str, int, int, Dict[str, Any]]] = [
            ("no update permission", fx.bob, fx.plan, {}),
            ("expired key", fx.bob, fx.report, {}),
            # Carol's key changes one condition at a time.
            ("a past version", fx.carol, fx.plan,
             {"document_key_document_revision": fx.plan_revisions[1]}),
            ("inactive key", fx.carol, fx.plan,
             {"document_key_document_revision": OPEN_END,
              "document_key_security_descriptor": {"active": 0}}),
            ("no key at all", fx.dave, fx.plan, {}),
        ]
        for name, user, document_id, key_change in cases:
            with self.subTest(name):
                if key_change:
                    self.change_carols_key(**key_change)
                before = self.snapshot()
                ercode, _ = self.update(user, document_id, document_body="<p>x</p>")
                self.assertEqual(ercode, Ercode.ServiceBadDocumentIdEr)
                self.assertEqual(self.snapshot(), before)

    def test_holder_manages_web_pages(self):
        fx = self.fx
        page = {"document_webpage_document_id": fx.plan,
                "document_webpage_url": "https://example.org/holder"}
        self.ok(fx.carol, Opcode.InsertDocumentWebpage,
                make("InsertDocumentWebpageRequest", document_webpage=page))
        self.ok(fx.carol, Opcode.UpdateDocumentWebpage, make(
            "UpdateDocumentWebpageRequest",
            document_webpage=dict(page, document_webpage_description="shared")))
        self.ok(fx.carol, Opcode.DeleteDocumentWebpage,
                make("DeleteDocumentWebpageRequest", document_webpage=page))
        ercode, _ = self.call(fx.bob, Opcode.InsertDocumentWebpage,
                              make("InsertDocumentWebpageRequest", document_webpage=page))
        self.assertEqual(ercode, Ercode.ServiceBadDocumentIdEr)


class ServerFilledTest(WriteCase):
    def test_not_yet_opened_bit(self):
        fx = self.fx
        self.ok(fx.alice, Opcode.InsertDocumentKey, make("InsertDocumentKeyRequest", document_key={
            "document_key_document_id": fx.minutes, "document_key_user_id": fx.dave,
            "document_key_properties": 4}))
        self.ok(fx.alice, Opcode.InsertFolderKey, make("InsertFolderKeyRequest", folder_key={
            "folder_key_folder_id": fx.archive, "folder_key_user_id": fx.dave}))
        self.ok(fx.alice, Opcode.InsertMessageUser, make("InsertMessageUserRequest", message_user={
            "message_user_message_id": fx.draft, "message_user_user_id": fx.dave,
            "message_user_message_folder_id": fx.kept, "message_user_properties": 0}))
        cases = [
            ("document key", self.one(storage.DOCUMENT_KEY, document_key_document_id=fx.minutes)
             .document_key_properties, 5),
            ("folder key", self.one(storage.FOLDER_KEY, folder_key_folder_id=fx.archive)
             .folder_key_properties, 1),
            ("recipient row", self.one(storage.MESSAGE_USER, message_user_message_id=fx.draft)
             .message_user_properties, 1),
            ("recipient's folder starts empty", self.one(
                storage.MESSAGE_USER, message_user_message_id=fx.draft)
             .message_user_message_folder_id, 0),
            ("message", self.one(storage.MESSAGE, message_id=fx.secret).message_properties, 1),
        ]
        for name, got, expected in cases:
            with self.subTest(name):
                self.assertEqual(got, expected)

    def test_holder_clears_only_the_bit(self):
        fx = self.fx
        key = self.one(storage.DOCUMENT_KEY, document_key_document_id=fx.plan,
                       document_key_user_id=fx.bob)
        sent = make("UpdateDocumentKeyRequest")
        sent.document_key.CopyFrom(key)
        sent.document_key.document_key_properties = 0
        sent.document_key.document_key_user_last_name = "Archer"   # the owner's, as listed
        sent.document_key.document_key_security_descriptor.expiration_date = FUTURE
        self.ok(fx.bob, Opcode.UpdateDocumentKey, sent)
        after = self.one(storage.DOCUMENT_KEY, document_key_document_id=fx.plan,
                         document_key_user_id=fx.bob)
        expected = type(key)()
        expected.CopyFrom(key)
        expected.document_key_properties = 0
        self.assertEqual(after, expected)

    def test_owner_edits_the_key(self):
        fx = self.fx
        self.ok(fx.alice, Opcode.UpdateDocumentKey, make("UpdateDocumentKeyRequest", document_key={
            "document_key_document_id": fx.plan, "document_key_user_id": fx.bob,
            "document_key_document_revision": OPEN_END,
            "document_key_security_descriptor": {"expiration_date": FUTURE}}))
        after = self.one(storage.DOCUMENT_KEY, document_key_document_id=fx.plan,
                         document_key_user_id=fx.bob)
        self.assertEqual(after.document_key_document_revision, OPEN_END)
        self.assertEqual(after.document_key_security_descriptor.expiration_date, FUTURE)
        self.assertEqual(after.document_key_security_descriptor.permissions, 0x041)

    def test_insert_message_reply(self):
        fx = self.fx
        request = make("InsertMessageRequest", message={
            "message_user_id": fx.bob, "message_subject": "RE: Hello",
            "message_parent_id": fx.hello, "message_parent_relation": 2,
            "message_properties": 0},
            message_user=[{"message_user_user_id": fx.alice, "message_user_field": 0},
                          {"message_user_user_id": fx.carol, "message_user_field": 1},
                          {"message_user_user_id": fx.alice, "message_user_field": 1}],
            message_document=[{"message_document_document_id": fx.bob_notes}])
        reply = self.ok(fx.bob, Opcode.InsertMessage, request)
        message = reply.message
        self.assertGreater(message.message_id, fx.draft)
        self.assertEqual(self.one(storage.MESSAGE, message_id=message.message_id), message)
        self.assertEqual((message.message_properties, message.sys_end,
                          message.message_parent_relation), (1, OPEN_END, 2))
        self.assertEqual([(r.message_user_user_id, r.message_user_field,
                           r.message_user_user_last_name) for r in reply.message_user],
                         [(fx.alice, 0, "Archer"), (fx.carol, 1, "Chen")])
        self.assertEqual([(d.message_document_document_id, d.message_document_document_name)
                          for d in reply.message_document], [(fx.bob_notes, "Bob notes")])

    def test_folder_and_group_replies_carry_the_stored_record(self):
        fx = self.fx
        folder = self.ok(fx.alice, Opcode.InsertFolder, make("InsertFolderRequest", folder={
            "folder_user_id": fx.alice, "folder_name": "Next"})).folder
        self.assertEqual(self.one(storage.FOLDER, folder_id=folder.folder_id), folder)
        self.assertEqual(folder.folder_parent_id, 0)
        group = self.ok(fx.alice, Opcode.InsertUserGroup, make("InsertUserGroupRequest",
                        user_group={"user_group_user_id": fx.alice, "user_group_name": "G",
                                    "user_group_description": ""})).user_group
        self.assertEqual(
            self.one(storage.USER_GROUP, user_group_group_id=group.user_group_group_id), group)
        self.assertTrue(group.HasField("user_group_creation_date"))
        mfolder = self.ok(fx.bob, Opcode.InsertMessageFolder, make(
            "InsertMessageFolderRequest", message_folder={
                "message_folder_user_id": fx.bob, "message_folder_parent_id": 0,
                "message_folder_name": "Later"})).message_folder
        self.assertEqual(self.one(storage.MESSAGE_FOLDER,
                                  message_folder_id=mfolder.message_folder_id), mfolder)

    def test_folders_of_both_trees_take_a_new_name_and_parent(self):
        fx = self.fx
        later = self.ok(fx.alice, Opcode.InsertMessageFolder, make(
            "InsertMessageFolderRequest", message_folder={
                "message_folder_user_id": fx.alice, "message_folder_name": "Later"}))
        cases = [("folder", Opcode.UpdateFolder, "UpdateFolderRequest", storage.FOLDER,
                  fx.personal, fx.projects),
                 ("message_folder", Opcode.UpdateMessageFolder, "UpdateMessageFolderRequest",
                  storage.MESSAGE_FOLDER, later.message_folder.message_folder_id, fx.drafts)]
        for prefix, opcode, request, table, moved, parent in cases:
            with self.subTest(prefix):
                self.ok(fx.alice, opcode, make(request, **{prefix: {
                    prefix + "_id": moved, prefix + "_name": "Renamed",
                    prefix + "_parent_id": parent}}))
                row = self.one(table, **{prefix + "_id": moved})
                self.assertEqual((getattr(row, prefix + "_name"),
                                  getattr(row, prefix + "_parent_id")), ("Renamed", parent))

    def test_user_group_member_lists(self):
        fx = self.fx
        reply = self.ok(fx.alice, Opcode.UpdateUserGroup, make(
            "UpdateUserGroupRequest", user_group={"user_group_group_id": fx.team,
                                                  "user_group_name": "Team"},
            insert_user_id=[fx.bob, fx.dave], delete_user_id=[fx.carol, fx.alice]))
        self.assertEqual((list(reply.insert_user_id), list(reply.delete_user_id)),
                         ([fx.dave], [fx.carol]))
        with self.fx.store.transaction() as db:
            members = [m.user_group_user_user_id for m in storage.fetch(
                db, storage.USER_GROUP_USER, user_group_user_user_group_group_id=fx.team)]
        self.assertEqual(members, [fx.bob, fx.dave])

    def test_dictionary_keeps_a_word_once(self):
        fx = self.fx
        for _ in range(2):
            added = self.call(fx.alice, Opcode.InsertDictionary, make(
                "InsertDictionaryRequest", dictionary={"dictionary_user_id": fx.alice,
                                                       "dictionary_word": "apple"}))
            self.assertEqual(added, (Ercode.NoEr, None))
        with self.fx.store.transaction() as db:
            self.assertEqual(storage.count(db, storage.DICTIONARY, dictionary_user_id=fx.alice),
                             3)

    def test_web_pages(self):
        fx = self.fx
        page = {"document_webpage_document_id": fx.plan,
                "document_webpage_url": "https://example.org/a?b='c'"}
        self.ok(fx.alice, Opcode.InsertDocumentWebpage,
                make("InsertDocumentWebpageRequest", document_webpage=page))
        self.ok(fx.alice, Opcode.UpdateDocumentWebpage, make(
            "UpdateDocumentWebpageRequest",
            document_webpage=dict(page, document_webpage_description="the rules")))
        stored = self.one(storage.DOCUMENT_WEBPAGE, document_webpage_document_id=fx.plan)
        self.assertEqual(stored.document_webpage_description, "the rules")
        self.ok(fx.alice, Opcode.DeleteDocumentWebpage,
                make("DeleteDocumentWebpageRequest", document_webpage=page))
        self.assertIsNone(self.one(storage.DOCUMENT_WEBPAGE, document_webpage_document_id=fx.plan))


class RecipientTest(WriteCase):
    def row(self, user):
        return self.one(storage.MESSAGE_USER, message_user_message_id=self.fx.hello,
                        message_user_user_id=user)

    def test_a_recipient_files_marks_and_drops_the_message(self):
        fx = self.fx
        self.ok(fx.bob, Opcode.UpdateMessageUser, make("UpdateMessageUserRequest", message_user={
            "message_user_message_id": fx.hello, "message_user_user_id": fx.bob,
            "message_user_properties": 0, "message_user_field": 2}))
        row = self.row(fx.bob)
        self.assertEqual((row.message_user_properties, row.message_user_message_folder_id,
                          row.message_user_field), (0, fx.kept, 0))
        self.ok(fx.bob, Opcode.DeleteMessageUser, make("DeleteMessageUserRequest", message_user={
            "message_user_message_id": fx.hello, "message_user_user_id": fx.bob}))
        self.assertIsNone(self.row(fx.bob))
        self.assertIsNotNone(self.row(fx.carol))
        self.assertIsNotNone(self.one(storage.MESSAGE, message_id=fx.hello))

    def test_the_author_removes_a_recipient(self):
        fx = self.fx
        self.ok(fx.alice, Opcode.DeleteMessageUser, make("DeleteMessageUserRequest", message_user={
            "message_user_message_id": fx.hello, "message_user_user_id": fx.carol}))
        self.assertIsNone(self.row(fx.carol))

    def test_deleting_a_message_takes_its_rows(self):
        fx = self.fx
        self.ok(fx.alice, Opcode.DeleteMessage,
                make("DeleteMessageRequest", message={"message_id": fx.secret}))
        self.assertIsNone(self.one(storage.MESSAGE, message_id=fx.secret))
        self.assertIsNone(self.one(storage.MESSAGE_USER, message_user_message_id=fx.secret))
        with self.fx.store.transaction() as db:
            self.assertEqual(storage.count(db, storage.MESSAGE_HISTORY, message_id=fx.secret), 1)


class PasswordTest(WriteCase):
    def test_own_password(self):
        fx = self.fx
        verifier = crypto.make_verifier(crypto.sha256_hex("new password"))
        self.ok(fx.alice, Opcode.UpdateUser, make("UpdateUserRequest", user={
            "user_id": fx.alice, "user_last_name": "Changed",
            "user_security_descriptor": {"password": verifier, "audits": 7}}))
        alice, = self.fx.store.find(storage.USER, "user_id", fx.alice)
        self.assertEqual(alice.user_security_descriptor.password, verifier)
        self.assertEqual(alice.user_last_name, "Archer")
        self.assertEqual(alice.user_security_descriptor.audits, 0)
        _, rows = self.fx.store.read("SELECT user_security_descriptor FROM vorn_user")
        self.assertTrue(rows and all("password" not in row[0] for row in rows))


if __name__ == "__main__":
    unittest.main()
