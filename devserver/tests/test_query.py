"""Selects as the client composes them, over the fixture database: the rows each returns."""

import sqlite3
import time
import unittest
from typing import Any, ClassVar, Dict, List, Sequence, Tuple

from tests.fixturedb import FUTURE, HOSTILE_NAME, PAST, Fixture
from standin import dataops, dialect, diag, query, storage
from standin.codes import Ercode, Opcode
from standin.timetext import EARLIEST, OPEN_END

NOW = "CURRENT_TIMESTAMP - CURRENT_TIMEZONE"
WHOLE = "system_time FROM '%s' TO '%s'" % (EARLIEST, OPEN_END)
KEY_SD = ("active", "active_region", "active_from", "active_to", "password", "permissions",
          "session_duration", "expiration_date")
SUBFOLDERS = ("WITH vorn_cte (depth, folder_id) AS (SELECT 1, folder_id FROM vorn_folder "
              "WHERE folder_parent_id = %d UNION ALL SELECT parent.depth + 1, child.folder_id "
              "FROM vorn_folder AS child, vorn_cte AS parent WHERE child.folder_parent_id = "
              "parent.folder_id AND parent.depth < 2147483647)")


def select_request(opcode, tables, columns, where=(), order=(), group=(), having=(),
                   period=None, cte=None):
    """A select request; columns are (field, expression) with "descriptor.attribute" for an
    attribute of the embedded security descriptor."""
    req = dataops.message_class(dataops.SELECTS[opcode] + "Request")()
    req.table_name.extend(tables)
    selector = getattr(req, req.DESCRIPTOR.fields_by_number[11].name)
    for field, expression in columns:
        target = selector
        *outer, name = field.split(".")
        for part in outer:
            target = getattr(target, part)
        setattr(target, name, expression)
    clauses = req.sql_clauses
    clauses.where_clause.extend(where)
    clauses.order_by_clause.extend(order)
    clauses.group_by_clause.extend(group)
    clauses.having_clause.extend(having)
    if period is not None:
        clauses.for_clause = period
    if cte is not None:
        clauses.common_table_expression_clause = cte
    return req


def run(store, opcode, req, user=100000):
    operation = dataops.operations(store)[opcode]
    ercode, body = operation(user, req.SerializeToString())
    assert operation.reply_cls is not None  # every select has a reply message
    reply = operation.reply_cls()
    reply.ParseFromString(body)
    return ercode, reply


def values(record, fields):
    out = []
    for field in fields:
        target = record
        *outer, name = field.split(".")
        for part in outer:
            target = getattr(target, part) if target.HasField(part) else None
            if target is None:
                break
        out.append(getattr(target, name) if target is not None and target.HasField(name)
                   else None)
    return tuple(out)


def key_columns(descriptor):
    return [("%s.%s" % (descriptor, a), "%s..%s" % (descriptor, a)) for a in KEY_SD]


class FixtureTest(unittest.TestCase):
    """Tests over one fixture database, built once for the class."""

    fx: ClassVar[Fixture]

    @classmethod
    def setUpClass(cls):
        cls.fx = Fixture()

    @classmethod
    def tearDownClass(cls):
        cls.fx.close()


class QueryTest(FixtureTest):
    def rows(self, opcode, req, fields, user=None):
        ercode, reply = run(self.fx.store, opcode, req, user or self.fx.alice)
        self.assertEqual(ercode, Ercode.NoEr, reply.sql_diag_rec)
        self.assertEqual((reply.sql_diag_rec.sqlc, reply.sql_diag_rec.sqls), (0, "00000"))
        records = getattr(reply, reply.DESCRIPTOR.fields_by_number[11].name)
        return [values(r, fields) for r in records]

    def cases(self):
        fx = self.fx
        a, b = fx.alice, fx.bob
        doc_sd = [("document_security_descriptor." + x, "document_security_descriptor.." + x)
                  for x in ("active", "permissions", "expiration_date", "expiration_action")]
        # (name, opcode, request, fields read back, user, expected rows)
        return [
            ("keys held, three tables, expired excluded", Opcode.SelectDocumentKey,
             select_request(Opcode.SelectDocumentKey,
                            ["vorn_document_key", "vorn_document", "vorn_user"],
                            [("document_key_document_id", "document_key_document_id"),
                             ("document_key_document_name", "document_name"),
                             ("document_key_user_last_name", "user_last_name"),
                             ("document_key_properties", "document_key_properties")]
                            + key_columns("document_key_security_descriptor"),
                            where=["document_key_user_id = %d" % b,
                                   "document_key_security_descriptor..expiration_date > " + NOW,
                                   "document_key_document_id = document_id",
                                   "document_user_id = user_id"],
                            order=["document_key_creation_date"]),
             ["document_key_document_id", "document_key_document_name",
              "document_key_user_last_name", "document_key_properties",
              "document_key_security_descriptor.permissions",
              "document_key_security_descriptor.expiration_date",
              "document_key_security_descriptor.active_region"], b,
             [(fx.plan, "Plan", "Archer", 1, 0x041, OPEN_END, ""),
              (fx.notes, "Old notes", "Archer", 1, 0x001, FUTURE, "")]),
            ("a document's keyring, join written in lower case", Opcode.SelectDocumentKey,
             select_request(Opcode.SelectDocumentKey,
                            ["vorn_document_key join vorn_user on document_key_user_id = user_id"],
                            [("document_key_user_id", "document_key_user_id"),
                             ("document_key_user_first_name", "user_first_name"),
                             ("document_key_document_revision",
                              "document_key_document_revision")],
                            where=["document_key_document_id = %d" % fx.plan],
                            order=["user_last_name, user_middle_name, user_first_name"]),
             ["document_key_user_id", "document_key_user_first_name",
              "document_key_document_revision"], a,
             [(b, "Bob", fx.plan_revisions[1]), (fx.carol, "Carol", OPEN_END)]),
            ("shared folders of another user, expired key excluded", Opcode.SelectFolderKey,
             select_request(Opcode.SelectFolderKey,
                            ["vorn_folder_key join vorn_folder on folder_key_folder_id = "
                             "folder_id"],
                            [("folder_key_folder_id", "folder_key_folder_id"),
                             ("folder_key_folder_name", "folder_name")],
                            where=["folder_user_id = %d AND folder_parent_id = 0 AND "
                                   "folder_key_user_id = %d AND "
                                   "folder_key_security_descriptor..expiration_date > %s"
                                   % (a, b, NOW)],
                            order=["folder_name"]),
             ["folder_key_folder_id", "folder_key_folder_name"], b,
             [(fx.projects, "Projects")]),
            ("a key pinned to a revision", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_id", "document_id"), ("document_body", "document_body"),
                             ("sys_start", "sys_start"), ("sys_end", "sys_end")],
                            where=["document_id = %d AND sys_start = TIMESTAMP('%s') AND "
                                   "sys_end <> '%s'" % (fx.plan, fx.plan_revisions[1],
                                                        OPEN_END)],
                            period=WHOLE),
             ["document_id", "document_body", "sys_start"], b,
             [(fx.plan, "<p>Plan v1</p>", fx.plan_revisions[1])]),
            ("the current revision of the same key", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_id", "document_id"), ("document_body", "document_body"),
                             ("sys_end", "sys_end")],
                            where=["document_id = %d" % fx.plan]),
             ["document_id", "document_body", "sys_end"], b,
             [(fx.plan, "<p>Plan v2 with the <b>budget</b></p>", OPEN_END)]),
            ("revision list of the editor window", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_id", "document_id"), ("sys_start", "sys_start")],
                            where=["(document_user_id = %d) AND (document_id = %d) AND "
                                   "(sys_end <> '%s') AND (document_modification_date > '%s')"
                                   % (a, fx.plan, OPEN_END, EARLIEST)],
                            order=["sys_start DESC"], period=WHOLE),
             ["document_id", "sys_start"], a,
             [(fx.plan, fx.plan_revisions[1])]),
            ("one revision's text, period BETWEEN a moment and itself", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_body", "document_body")],
                            where=["document_user_id = %d AND document_id = %d AND "
                                   "sys_end <> '%s'" % (a, fx.plan, OPEN_END)],
                            period="system_time BETWEEN '%s' AND '%s'"
                                   % ((fx.plan_revisions[1],) * 2)),
             ["document_body"], a, [("<p>Plan v1</p>",)]),
            ("deleted documents: MAX, GROUP BY, HAVING over the history",
             Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_id", "document_id"), ("sys_end", "MAX(sys_end)")],
                            where=["(document_user_id = %d) AND document_id NOT IN (SELECT "
                                   "document_id FROM vorn_document)" % a],
                            group=["document_id"],
                            having=["MAX(sys_end) BETWEEN '2021-06-02 00:00:00' AND "
                                    "'2021-06-04 00:00:00'"],
                            order=["document_id DESC"], period=WHOLE),
             ["document_id", "sys_end"], a, [(fx.budget, fx.budget_deleted)]),
            ("a deleted document's revisions", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_id", "document_id"), ("sys_end", "sys_end")],
                            where=["(document_user_id = %d) AND (document_id = %d)"
                                   % (a, fx.budget)],
                            order=["sys_start DESC"], period=WHOLE),
             ["sys_end"], a,
             [(r.sys_end,) for r in reversed(fx.history(fx.budget))]),
            ("a deleted revision's name, read from the history table", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document_history"],
                            [("document_folder_id", "document_folder_id"),
                             ("document_name", "document_name"),
                             ("document_body", "document_body")],
                            where=["(document_user_id = %d) AND (document_id = %d) AND "
                                   "(sys_end = '%s')" % (a, fx.budget, fx.budget_deleted)]),
             ["document_folder_id", "document_name", "document_body"], a,
             [(fx.personal, "Budget", "<p>b2</p>")]),
            ("sub-folder walk through vorn_cte", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_name", "document_name")],
                            where=["", "document_user_id = %d" % a,
                                   "(document_folder_id = %d OR document_folder_id IN (SELECT "
                                   "folder_id FROM vorn_cte))" % fx.projects],
                            order=["document_name"], cte=SUBFOLDERS % fx.projects),
             ["document_name"], a,
             [("Minutes",), ("Old notes",), ("Plan",), ("Report Q1",)]),
            ("sub-folder walk from the home folder", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_name", "document_name")],
                            where=["", "document_user_id = %d" % a,
                                   "(document_folder_id = 0 OR document_folder_id IN (SELECT "
                                   "folder_id FROM vorn_cte))"],
                            order=["document_name"], cte=SUBFOLDERS % 0),
             ["document_name"], a,
             [("Minutes",), (HOSTILE_NAME,), ("Old notes",), ("Plan",), ("Report Q1",)]),
            ("folder-key search: permission bit 6 with BITAND", Opcode.SelectDocumentKey,
             select_request(Opcode.SelectDocumentKey,
                            ["vorn_document_key JOIN vorn_document on document_id = "
                             "document_key_document_id"],
                            [("document_key_document_name", "document_name"),
                             ("document_key_document_creation_date", "document_creation_date")],
                            where=["((document_name LIKE '%'))",
                                   "BITAND(CAST(document_key_security_descriptor..permissions "
                                   "AS INTEGER),64)=64",
                                   "document_key_user_id = %d" % b,
                                   "document_folder_id = %d" % fx.projects,
                                   "document_key_security_descriptor..expiration_date > " + NOW],
                            order=["document_name"]),
             ["document_key_document_name"], b, [("Plan",)]),
            ("name search, LIKE is case-sensitive", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_name", "document_name")],
                            where=["((document_name LIKE 'Report%') OR "
                                   "(document_name LIKE 'plan%'))"],
                            order=["document_name"]),
             ["document_name"], a, [("Report Q1",)]),
            ("a hostile name stays a value", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_id", "document_id")],
                            where=["((document_name = '%s'))"
                                   % HOSTILE_NAME.replace("'", "''")]),
             ["document_id"], a, [(fx.hostile,)]),
            ("date search on the creation day, 19-character bounds", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_name", "document_name"),
                             ("document_creation_date", "document_creation_date")],
                            where=["((document_creation_date BETWEEN '2021-06-03 00:00:00' AND "
                                   "'2021-06-03 23:59:59'))", "document_user_id = %d" % a],
                            order=["document_name"]),
             ["document_name"], a, [("Minutes",)]),
            ("content search with CONTAINS, markup ignored", Opcode.SelectDocument,
             select_request(Opcode.SelectDocument, ["vorn_document"],
                            [("document_name", "document_name")] + doc_sd,
                            where=["((CONTAINS(document_body, 'Budget plan') = 1))"]),
             ["document_name", "document_security_descriptor.permissions",
              "document_security_descriptor.expiration_action"], a,
             [("Plan", 0xFFF, 1)]),
            ("own messages with the author's names", Opcode.SelectMessage,
             select_request(Opcode.SelectMessage,
                            ["vorn_message JOIN vorn_user ON message_user_id = user_id"],
                            [("message_id", "message_id"), ("message_subject", "message_subject"),
                             ("message_user_first_name", "user_first_name"),
                             ("message_parent_relation", "message_parent_relation"),
                             ("message_properties", "message_properties")],
                            where=["message_user_id = %d" % a, ""],
                            order=["message_creation_date DESC"]),
             ["message_subject", "message_user_first_name", "message_properties"], a,
             [("Draft", "Alice", 1), ("Secret", "Alice", 1), ("Hello", "Alice", 1)]),
            ("received messages searchable by bit 7", Opcode.SelectMessage,
             select_request(Opcode.SelectMessage,
                            ["vorn_message JOIN vorn_message_user ON message_id = "
                             "message_user_message_id JOIN vorn_user ON message_user_id = "
                             "user_id"],
                            [("message_subject", "message_subject"),
                             ("message_user_last_name", "user_last_name"),
                             ("message_security_descriptor.permissions",
                              "message_security_descriptor..permissions")],
                            where=["message_user_user_id = %d AND BITAND(CAST(message_security_"
                                   "descriptor..permissions AS INTEGER),128)=128" % b,
                                   "((VARCHAR(message_subject) LIKE 'H%'))"],
                            order=["message_creation_date DESC"]),
             ["message_subject", "message_user_last_name",
              "message_security_descriptor.permissions"], b,
             [("Hello", "Archer", 0x387)]),
            ("received messages in a recipient's folder", Opcode.SelectMessage,
             select_request(Opcode.SelectMessage,
                            ["vorn_message JOIN vorn_message_user ON message_id = "
                             "message_user_message_id JOIN vorn_user ON message_user_id = "
                             "user_id"],
                            [("message_id", "message_id")],
                            where=["message_user_user_id = %d AND "
                                   "message_user_message_folder_id = %d" % (b, fx.kept)]),
             ["message_id"], b, [(fx.hello,)]),
            ("a recipient's own row", Opcode.SelectMessageUser,
             select_request(Opcode.SelectMessageUser, ["vorn_message_user"],
                            [("message_user_message_folder_id",
                              "message_user_message_folder_id"),
                             ("message_user_properties", "message_user_properties"),
                             ("message_user_field", "message_user_field")],
                            where=["message_user_message_id = %d AND message_user_user_id = %d"
                                   % (fx.hello, fx.carol)]),
             ["message_user_message_folder_id", "message_user_properties",
              "message_user_field"], fx.carol, [(0, 1, 1)]),
            ("a recipient's rows of several messages at once", Opcode.SelectMessageUser,
             select_request(Opcode.SelectMessageUser, ["vorn_message_user"],
                            [("message_user_message_id", "message_user_message_id"),
                             ("message_user_message_folder_id",
                              "message_user_message_folder_id"),
                             ("message_user_properties", "message_user_properties")],
                            where=["message_user_user_id = %d AND message_user_message_id IN "
                                   "(%d, %d, %d, %d)" % (b, fx.secret, fx.reply, fx.hello,
                                                         fx.draft)],
                            order=["message_user_message_id"]),
             ["message_user_message_id", "message_user_message_folder_id",
              "message_user_properties"], b,
             [(fx.hello, fx.kept, 1), (fx.secret, 0, 1)]),
            ("recipients of one field, active users only", Opcode.SelectUser,
             select_request(Opcode.SelectUser, ["vorn_user"],
                            [("user_id", "user_id"), ("user_name", "user_name")],
                            where=["(BITAND(INTEGER(user_security_descriptor..active), 1) = 1)",
                                   "(user_id > 99999)",
                                   "user_id IN (SELECT message_user_user_id FROM "
                                   "vorn_message_user WHERE message_user_message_id = %d AND "
                                   "message_user_field = 0)" % fx.hello]),
             ["user_id"], a, [(b,)]),
            ("a group's active members, self excluded", Opcode.SelectUser,
             select_request(Opcode.SelectUser, ["vorn_user"],
                            [("user_id", "user_id"), ("user_last_name", "user_last_name"),
                             ("user_security_descriptor.password",
                              "user_security_descriptor..password")],
                            where=["user_group_id = %d AND user_id <> %d AND BITAND(INTEGER("
                                   "user_security_descriptor..active), 1) = 1"
                                   % (fx.staff, a)],
                            order=["user_last_name"]),
             ["user_id", "user_security_descriptor.password"], a, [(b, None)]),
            ("members of a user group", Opcode.SelectUser,
             select_request(Opcode.SelectUser,
                            ["vorn_user join vorn_user_group_user on user_id = "
                             "user_group_user_user_id"],
                            [("user_id", "user_id")],
                            where=["(user_group_user_user_group_group_id = %d)" % fx.team,
                                   "(user_id NOT IN (%d))" % fx.carol],
                            order=["user_last_name, user_middle_name, user_first_name"]),
             ["user_id"], a, [(b,)]),
            ("home groups of the select-users widget", Opcode.SelectGroup,
             select_request(Opcode.SelectGroup,
                            ["vorn_group join vorn_group_key on group_id = group_key_group_id"],
                            [("group_id", "group_id"), ("group_name", "group_name")],
                            where=["(group_key_user_id = %d)" % b, "(group_id NOT IN (0,1))"],
                            order=["group_name"]),
             ["group_name"], b, [("Guests",), ("Staff",)]),
            ("home groups of the document browser", Opcode.SelectGroupKey,
             select_request(Opcode.SelectGroupKey,
                            ["vorn_group_key join vorn_group on group_key_group_id = group_id"],
                            [("group_key_group_id", "group_key_group_id"),
                             ("group_key_group_name", "group_name")],
                            where=["group_key_user_id = %d" % b], order=["group_name"]),
             ["group_key_group_name"], b, [("Guests",), ("Staff",)]),
            ("the personal dictionary in word order", Opcode.SelectDictionary,
             select_request(Opcode.SelectDictionary, ["vorn_dictionary"],
                            [("dictionary_word", "dictionary_word"),
                             ("dictionary_access", "dictionary_access")],
                            where=["dictionary_user_id = %d" % a],
                            order=["dictionary_word"]),
             ["dictionary_word", "dictionary_access"], a,
             [("Mango", 0), ("apple", 0), ("zebra", 0)]),
            ("message folders, descriptor attributes", Opcode.SelectMessageFolder,
             select_request(Opcode.SelectMessageFolder, ["vorn_message_folder"],
                            [("message_folder_name", "message_folder_name"),
                             ("message_folder_security_descriptor.active",
                              "message_folder_security_descriptor..active")],
                            where=["message_folder_user_id = %d AND message_folder_parent_id "
                                   "= 0" % a]),
             ["message_folder_name", "message_folder_security_descriptor.active"], a,
             [("Drafts", 1)]),
            ("a user's own folders, canned form", Opcode.SelectFolder,
             select_request(Opcode.SelectFolder, ["vorn_folder"],
                            [("folder_id", "folder_id"), ("folder_name", "folder_name")],
                            where=["folder_user_id = %d AND folder_parent_id = 0" % a],
                            order=["folder_name"]),
             ["folder_name"], a, [("Personal",), ("Projects",)]),
            ("attachments of a message being read", Opcode.SelectDocumentKey,
             select_request(Opcode.SelectDocumentKey,
                            ["vorn_document_key JOIN vorn_document ON document_key_document_id"
                             " = document_id"],
                            [("document_key_document_name", "document_name")],
                            where=["(document_key_user_id = %d)" % b,
                                   "(document_key_security_descriptor..expiration_date > %s)"
                                   % NOW,
                                   "(document_key_document_id IN (SELECT message_document_"
                                   "document_id FROM vorn_message_document WHERE "
                                   "message_document_message_id = %d))" % fx.hello]),
             ["document_key_document_name"], b, [("Plan",)]),
            ("no row matches", Opcode.SelectDocumentWebpage,
             select_request(Opcode.SelectDocumentWebpage, ["vorn_document_webpage"],
                            [("document_webpage_url", "document_webpage_url")],
                            where=["document_webpage_document_id = %d" % fx.plan]),
             ["document_webpage_url"], a, []),
        ]

    def test_selects(self):
        for name, opcode, req, fields, user, expected in self.cases():
            with self.subTest(name):
                self.assertEqual(self.rows(opcode, req, fields, user), expected)

    def test_expired_key_is_in_the_owner_keyring(self):
        req = select_request(Opcode.SelectDocumentKey, ["vorn_document_key"],
                             [("document_key_security_descriptor.expiration_date",
                               "document_key_security_descriptor..expiration_date")],
                             where=["document_key_document_id = %d" % self.fx.report])
        self.assertEqual(self.rows(Opcode.SelectDocumentKey, req,
                                   ["document_key_security_descriptor.expiration_date"]),
                         [(PAST,)])

    def test_held_keys_are_read_in_creation_order_without_sorting(self):
        # The keys a user holds, joined with what each opens and its owner, oldest first: read
        # through the holder's index in its order, so that a long list costs no sort.
        for kind, opcode in (("document", Opcode.SelectDocumentKey),
                             ("folder", Opcode.SelectFolderKey)):
            with self.subTest(kind):
                key = kind + "_key"
                req = select_request(opcode, ["vorn_" + key, "vorn_" + kind, "vorn_user"],
                                     [("%s_%s_id" % (key, kind), "%s_%s_id" % (key, kind))],
                                     where=["%s_user_id = %d" % (key, self.fx.bob),
                                            "%s_security_descriptor..expiration_date > %s"
                                            % (key, NOW),
                                            "%s_%s_id = %s_id" % (key, kind, kind),
                                            "%s_user_id = user_id" % kind],
                                     order=[key + "_creation_date"])
                selector = getattr(req, req.DESCRIPTOR.fields_by_number[11].name)
                statement = query.compose(req.table_name, selector, req.sql_clauses,
                                          self.fx.store.now())
                plan = self.fx.store.read("EXPLAIN QUERY PLAN " + statement.sql)[1]
                steps = " ".join(str(row[-1]) for row in plan)
                self.assertIn("INDEX standin_%s_holder_created" % key, steps)
                self.assertNotIn("TEMP B-TREE", steps)

    def test_message_chain(self):
        req = dataops.message_class("SelectMessageChainRequest")()
        req.message_id = self.fx.reply
        ercode, reply = run(self.fx.store, Opcode.SelectMessageChain, req, self.fx.alice)
        self.assertEqual(ercode, Ercode.NoEr)
        self.assertEqual([m.message_subject for m in reply.message], ["RE: Hello", "Hello"])
        self.assertTrue(all(not m.HasField("message_chain_cache") for m in reply.message))
        # Every message of the chain names its author, as the message selects do.
        for message in reply.message:
            with self.subTest(message.message_subject):
                self.assertTrue(message.message_user_first_name)
                self.assertTrue(message.message_user_last_name)


class SelectSafetyTest(FixtureTest):
    """The select path reads: whatever the clauses hold, nothing is written and nothing
    outside the record tables is read."""

    def snapshot(self):
        with sqlite3.connect(self.fx.path) as db:
            return list(db.iterdump())

    def test_refused_selects(self):
        fx = self.fx
        syntax, not_authorized = (-104, "42601"), (-551, "42501")
        # (name, tables, where, common table expression, major error code, (sqlc, sqls));
        # the one column selected is document_id, or the text after "|" in the name.
        cases = [
            ("a second statement", ["vorn_document"],
             ["document_id = 1; DELETE FROM vorn_document"], None,
             Ercode.DatabasePrepareStatementEr, syntax),
            ("a second statement in the table", ["vorn_document; DROP TABLE vorn_user"], [],
             None, Ercode.DatabasePrepareStatementEr, syntax),
            ("a quote that closes the value", ["vorn_document"],
             ["document_name = 'x' OR '1' = '1"], None,
             Ercode.DatabasePrepareStatementEr, syntax),
            ("a comment that cuts the statement", ["vorn_document"],
             ["document_id = 1 --"], None, Ercode.DatabasePrepareStatementEr, syntax),
            ("a write in the common table expression", ["vorn_document"], [],
             "WITH vorn_x AS (SELECT 1) DELETE FROM vorn_document",
             Ercode.DatabasePrepareStatementEr, syntax),
            ("a write in a sub-select", ["vorn_document"],
             ["document_id IN (DELETE FROM vorn_document RETURNING document_id)"], None,
             Ercode.DatabasePrepareStatementEr, syntax),
            ("a table outside the records|sql", ["sqlite_master"], [], None,
             Ercode.DatabasePrepareStatementEr, not_authorized),
            ("the password verifiers|password", ["standin_user_password"], [], None,
             Ercode.DatabasePrepareStatementEr, not_authorized),
            ("a foreign table in a sub-select", ["vorn_document"],
             ["document_id IN (SELECT user_id FROM standin_user_password)"], None,
             Ercode.DatabasePrepareStatementEr, not_authorized),
            ("a table-valued pragma|1", ["pragma_table_info('vorn_user')"], [], None,
             Ercode.DatabasePrepareStatementEr, not_authorized),
            ("a function outside the dialect", ["vorn_document"],
             ["randomblob(8) IS NOT NULL"], None,
             Ercode.DatabasePrepareStatementEr, not_authorized),
            ("a common table expression without WITH", ["vorn_document"], [],
             "SELECT 1", Ercode.DatabasePrepareStatementEr, syntax),
            ("two expressions in one field|document_id, document_body", ["vorn_document"],
             [], None, Ercode.DatabasePrepareStatementEr, syntax),
            ("a period on a table without one", ["vorn_folder"], [], None,
             Ercode.DatabasePrepareStatementEr, (-20524, "428HY")),
        ]
        for name, tables, where, cte, ercode, condition in cases:
            with self.subTest(name):
                before = self.snapshot()
                column = name.partition("|")[2] or "document_id"
                req = select_request(Opcode.SelectDocument, tables,
                                     [("document_id", column)], where=where, cte=cte,
                                     period=WHOLE if name.startswith("a period") else None)
                got, reply = run(fx.store, Opcode.SelectDocument, req, fx.alice)
                self.assertEqual(got, ercode, reply.sql_diag_rec)
                self.assertEqual((reply.sql_diag_rec.sqlc, reply.sql_diag_rec.sqls), condition)
                self.assertEqual(len(reply.document), 0)
                self.assertEqual(self.snapshot(), before)

    def test_the_reading_connection_cannot_write(self):
        before = self.snapshot()
        for sql in ("DELETE FROM vorn_document", "UPDATE vorn_user SET user_name = 'x'",
                    "INSERT INTO vorn_folder (folder_id) VALUES (999)",
                    "CREATE TABLE vorn_extra (a)", "PRAGMA query_only = OFF"):
            with self.subTest(sql):
                with self.assertRaises(sqlite3.DatabaseError):
                    self.fx.store.read(sql)
        self.assertEqual(self.snapshot(), before)

    def test_a_runaway_statement_is_stopped(self):
        store = self.fx.store
        store.read_seconds = 0.2
        self.addCleanup(setattr, store, "read_seconds", store.read_seconds)
        req = select_request(Opcode.SelectFolder, ["vorn_folder"], [("folder_id", "folder_id")],
                             where=["folder_id IN (SELECT n FROM vorn_cte)"],
                             cte="WITH vorn_cte (n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                 "FROM vorn_cte)")
        started = time.monotonic()
        ercode, reply = run(store, Opcode.SelectFolder, req, self.fx.alice)
        self.assertLess(time.monotonic() - started, 5)
        self.assertEqual(ercode, Ercode.DatabaseExecuteStatementEr)
        self.assertEqual(reply.sql_diag_rec.sqlc, -952)


class RecordWriterTest(unittest.TestCase):
    """The reply records written straight from result rows parse as the records that setting
    each field would make, and a value a field cannot take is refused."""

    SD = "document_security_descriptor"

    def written(self, reply_name, paths, row):
        reply = dataops.message_class(reply_name)()
        records = reply.DESCRIPTOR.fields_by_number[11]
        reply.ParseFromString(query.RecordWriter(records, paths).write([row]))
        return getattr(reply, records.name)

    def test_values(self):
        sd = self.SD
        cases: List[Tuple[str, str, List[Tuple[str, ...]], Sequence[Any],
                          Dict[Tuple[str, ...], Any]]] = [
            # (case, reply, paths, row, expected fields: {path: value}; absent means unset)
            ("numbers and texts", "SelectDocumentReply", [("document_id",), ("document_name",)],
             (5, "Caf\u00e9 \u2615"),
             {("document_id",): 5, ("document_name",): "Caf\u00e9 \u2615"}),
            ("ids of two and three bytes", "SelectDocumentReply",
             [("document_id",), ("document_user_id",)], (16384, (1 << 21) - 1),
             {("document_id",): 16384, ("document_user_id",): (1 << 21) - 1}),
            ("the widest id", "SelectDocumentReply", [("document_id",)], (4294967295,),
             {("document_id",): 4294967295}),
            ("NULL leaves the field unset", "SelectDocumentReply",
             [("document_id",), ("document_name",)], (None, "kept"), {("document_name",): "kept"}),
            ("an empty text is set", "SelectDocumentReply", [("document_description",)], ("",),
             {("document_description",): ""}),
            ("a number as text", "SelectDocumentReply", [("document_name",)], (12,),
             {("document_name",): "12"}),
            ("a text as number", "SelectDocumentReply", [("document_id",)], (" 42 ",),
             {("document_id",): 42}),
            ("bytes as text", "SelectDocumentReply", [("document_name",)], (b"abc",),
             {("document_name",): "abc"}),
            ("descriptor attributes", "SelectDocumentReply",
             [(sd, "permissions"), ("document_id",), (sd, "password")], (4095, 9, ""),
             {(sd, "permissions"): 4095, ("document_id",): 9, (sd, "password"): ""}),
            ("a descriptor without values is absent", "SelectDocumentReply",
             [(sd, "permissions"), (sd, "password"), ("document_id",)], (None, None, 3),
             {("document_id",): 3}),
            ("a path to no field is dropped", "SelectDocumentReply",
             [("no_such_field",), (sd, "no_such_attribute"), ("document_id",)], (1, 2, 3),
             {("document_id",): 3}),
            ("the later of two paths wins", "SelectDocumentReply",
             [("document_name",), ("document_name",)], ("first", "second"),
             {("document_name",): "second"}),
            ("a known enumeration value", "SelectMessageReply", [("message_parent_relation",)],
             (1,), {("message_parent_relation",): 1}),
            ("an unknown enumeration value is left unset", "SelectMessageReply",
             [("message_parent_relation",), ("message_id",)], (99, 4), {("message_id",): 4}),
        ]
        for case, reply_name, paths, row, expected in cases:
            with self.subTest(case):
                records = self.written(reply_name, paths, row)
                self.assertEqual(len(records), 1)
                record = records[0]
                want = type(record)()
                for path, value in expected.items():
                    target = want
                    for name in path[:-1]:
                        target = getattr(target, name)
                    setattr(target, path[-1], value)
                # Equal records also agree on whether the descriptor is present.
                self.assertEqual(record, want)

    def test_a_text_that_is_no_json_is_refused_though_no_field_takes_it(self):
        for case, paths in [
                ("attributes the descriptor lacks",
                 [(self.SD, "no_such_attribute"), (self.SD, "another")]),
                ("a descriptor the record lacks", [("no_such_descriptor", "active"),
                                                   ("no_such_descriptor", "password")])]:
            with self.subTest(case):
                reply = dataops.message_class("SelectDocumentReply")()
                writer = query.RecordWriter(reply.DESCRIPTOR.fields_by_number[11], paths,
                                            [(0, "active"), (0, "password")])
                with self.assertRaises(sqlite3.Error):
                    writer.write([("Plan",)])

    def test_refused_values(self):
        for case, paths, row in [
                ("a negative id", [("document_id",)], (-1,)),
                ("an id past 32 bits", [("document_id",)], (4294967296,)),
                ("a text that is no number", [("document_id",)], ("x",)),
                ("a value for the descriptor itself", [(self.SD,)], ("{}",))]:
            with self.subTest(case):
                with self.assertRaises(diag.Refusal):
                    self.written("SelectDocumentReply", paths, row)

    def test_rows_in_batches_make_the_bytes_of_all_at_once(self):
        """Rows written a batch at a time make the bytes of the same rows written at once,
        whatever the batches: what a column remembers of its values carries over from one
        batch to the next, and a batch may hold values of other types than the one before."""
        sd = self.SD
        varint_ends = [0, 127, 128, 16383, 16384, (1 << 21) - 1, 1 << 21, (1 << 28) - 1,
                       1 << 28, 4294967295]
        odd_names = [None, 12, "x", 1.5, b"b", "caf\u00e9"]
        # (case, paths, sources (None: path i in column i), rows)
        cases: List[Tuple[str, List[Tuple[str, ...]], Any, List[Tuple[Any, ...]]]] = [
            ("ids at each length of a varint", [("document_id",), ("document_user_id",)],
             None, [(n, 7) for n in varint_ends * 3]),
            ("more distinct values than are remembered",
             [("document_id",), ("document_name",), (sd, "active"), (sd, "password")],
             [(0, None), (1, None), (2, "active"), (2, "password")],
             [(n, "Document %d" % (n % 4500),
               '{"active":%d,"password":"p%d"}' % (n % 3, n % 5000)) for n in range(1, 6001)]),
            ("values changing type from batch to batch",
             [("document_id",), ("document_name",), (sd, "permissions")], None,
             [(n, odd_names[n % 6] if n < 60 else "Name %d" % n, [1, 1.0, None][n // 10 % 3])
              for n in range(1, 100)]),
        ]
        records = dataops.message_class("SelectDocumentReply").DESCRIPTOR.fields_by_number[11]
        for case, paths, sources, rows in cases:
            whole = query.RecordWriter(records, paths, sources).write(rows)
            for size in (1, 7, 1000):
                with self.subTest(case, size=size):
                    batches = [rows[start:start + size] for start in range(0, len(rows), size)]
                    writer = query.RecordWriter(records, paths, sources)
                    self.assertEqual(b"".join(writer.write_all(batches)), whole)
        reply = dataops.message_class("SelectDocumentReply")()
        reply.ParseFromString(query.RecordWriter(records, [("document_id",)]).write(
            [(n,) for n in varint_ends]))
        self.assertEqual([record.document_id for record in reply.document], varint_ends)

    def test_many_rows_in_order(self):
        rows = [(n, "Document %d" % n) for n in range(1, 2001)]
        records = self.written_rows(rows)
        self.assertEqual([(r.document_id, r.document_name) for r in records], rows)

    def written_rows(self, rows):
        reply = dataops.message_class("SelectDocumentReply")()
        records = reply.DESCRIPTOR.fields_by_number[11]
        reply.ParseFromString(query.RecordWriter(records, [("document_id",), ("document_name",)])
                              .write(rows))
        return getattr(reply, records.name)


# Descriptor texts beyond those the server writes, as a select could meet them: a common
# table expression gives them as the rows of vorn_t (t_id, d).
ODD_TEXTS = ("WITH vorn_t (t_id, d) AS (VALUES "
             "(1, '{\"active\":7,\"password\":\"a\\\"b\\\\u00e9\"}'), "
             "(2, '{\"permissions\":1,\"permissions\":2,\"active\":3}'), "
             "(3, '{\"active\":true,\"password\":false}'), "
             "(4, '{\"password\":{\"x\": [1, 2]},\"active\":null}'), "
             "(5, NULL), (6, '[1,2]'), (7, '5'), (8, 9), "
             "(9, '{\"active\":7,\"password\":\"a\\\"b\\\\u00e9\"}'), "
             "(10, '{\"active\":1.0,\"password\":2}'), (11, '{\"password\":\"caf\u00e9\"}'), "
             "(12, '{\"password\":1.5,\"permissions\":1.5}'))")


class RecordBytesTest(FixtureTest):
    """The reply records of a select are byte for byte those of a reply message filled field
    by field from the rows of a statement that reads each selected field with its own
    expression (each descriptor attribute with its own json_extract)."""

    SD = "document_security_descriptor"

    def filled(self, opcode, req):
        """The records' bytes of the reply filled field by field."""
        now = self.fx.store.now()
        selector = getattr(req, req.DESCRIPTOR.fields_by_number[11].name)
        columns = query.selected_expressions(selector)
        clauses = req.sql_clauses
        sql = "%sSELECT %s FROM %s" % (
            dialect.translate(clauses.common_table_expression_clause, now) + " "
            if clauses.common_table_expression_clause else "",
            ", ".join(dialect.translate(e, now) for _, e in columns), ", ".join(req.table_name))
        if clauses.where_clause:
            sql += " WHERE " + " AND ".join("(%s)" % dialect.translate(w, now)
                                            for w in clauses.where_clause)
        sql += " ORDER BY " + ", ".join(clauses.order_by_clause)
        _names, rows = self.fx.store.read(sql)
        reply = dataops.message_class(dataops.SELECTS[opcode] + "Reply")()
        records = getattr(reply, reply.DESCRIPTOR.fields_by_number[11].name)
        for row in rows:
            record = records.add()
            for (path, _), value in zip(columns, row):
                target = record
                for name in path[:-1]:
                    target = getattr(target, name)
                field = target.DESCRIPTOR.fields_by_name.get(path[-1])
                if value is None or field is None:
                    continue
                if field.type == field.TYPE_STRING:
                    setattr(target, field.name, value if isinstance(value, str) else str(value))
                else:
                    setattr(target, field.name, int(value))
        self.assertTrue(rows)  # each case reads some rows
        return reply.SerializeToString()

    def cases(self):
        fx, sd = self.fx, self.SD
        place = [(n, n) for n in ("document_id", "document_user_id", "document_folder_id",
                                  "document_name", "document_description")]
        own_sd = [(sd + "." + a, sd + ".." + a) for a in
                  ("active", "active_from", "active_to", "password", "permissions",
                   "session_duration", "expiration_date", "expiration_action")]
        mine = ["document_user_id = %d" % fx.alice]
        odd = [("document_id", "t_id"), (sd + ".active", "d..active"),
               (sd + ".password", "d..password"), (sd + ".permissions", "d..permissions"),
               # 1 and 1.0 make different texts, alone and within the descriptor
               ("document_name", "d..active"), (sd + ".active_region", "d..active + 0")]
        # (case, opcode, tables, columns, where, order, common table expression)
        return [
            ("documents with their descriptors", Opcode.SelectDocument, ["vorn_document"],
             place + own_sd, mine, ["document_name", "document_id"], None),
            ("documents without descriptors", Opcode.SelectDocument, ["vorn_document"],
             place, mine, ["document_id"], None),
            ("NULL columns and an attribute the texts lack", Opcode.SelectDocument,
             ["vorn_document"], [("document_id", "document_id"),
                                 ("document_description", "NULL"),
                                 (sd + ".audits", sd + "..no_such_attribute"),
                                 (sd + ".permissions", sd + "..permissions")],
             [], ["document_id"], None),
            ("an attribute asked alone", Opcode.SelectDocument, ["vorn_document"],
             place + [(sd + ".permissions", sd + "..permissions")], mine, ["document_id"],
             None),
            ("attributes as plain reads and as expressions", Opcode.SelectDocument,
             ["vorn_document"], [("document_id", "document_id"),
                                 (sd + ".active", "INTEGER(%s..active)" % sd),
                                 (sd + ".password", sd + "..password"),
                                 (sd + ".permissions", sd + "..permissions")],
             [], ["document_id"], None),
            ("an order by an attribute's name", Opcode.SelectDocument, ["vorn_document"],
             place + own_sd, mine, ['"%s.permissions"' % sd, "document_id"], None),
            ("document keys, repeated and distinct descriptors", Opcode.SelectDocumentKey,
             ["vorn_document_key"],
             [("document_key_document_id", "document_key_document_id"),
              ("document_key_user_id", "document_key_user_id")]
             + key_columns("document_key_security_descriptor"),
             [], ["document_key_document_id", "document_key_user_id"], None),
            ("folder keys with their descriptors", Opcode.SelectFolderKey, ["vorn_folder_key"],
             [("folder_key_folder_id", "folder_key_folder_id"),
              ("folder_key_user_id", "folder_key_user_id")]
             + key_columns("folder_key_security_descriptor"),
             [], ["folder_key_folder_id", "folder_key_user_id"], None),
            ("descriptor texts out of the ordinary", Opcode.SelectDocument, ["vorn_t"],
             odd, [], ["t_id"], ODD_TEXTS),
            ("the same texts, each attribute alone", Opcode.SelectDocument, ["vorn_t"],
             [odd[0], odd[1], odd[-1]], [], ["t_id"], ODD_TEXTS),
        ]

    def test_records_are_those_of_a_filled_reply(self):
        for case, opcode, tables, columns, where, order, cte in self.cases():
            with self.subTest(case):
                req = select_request(opcode, tables, columns, where=where, order=order,
                                     cte=cte)
                reply = dataops.message_class(dataops.SELECTS[opcode] + "Reply")()
                self.assertEqual(b"".join(query.run(self.fx.store, req, reply)),
                                 self.filled(opcode, req))

    def test_refusals(self):
        sd = self.SD
        bad_value = (Ercode.DatabaseExecuteStatementEr, -420, "22018")
        syntax = (Ercode.DatabasePrepareStatementEr, -104, "42601")
        # (case, descriptor texts as vorn_t rows, (major error code, sqlc, sqls)); the
        # attributes active, password and permissions are asked of d.
        for case, texts, refusal in [
                ("a text that is no JSON", "(1, 'Plan')", syntax),
                ("an attribute out of range", "(1, '{\"active\":-1}')", bad_value),
                ("an attribute that is no number", "(1, '{\"permissions\":\"x\"}')",
                 bad_value),
                ("a bad text after good ones",
                 "(1, '{\"active\":1}'), (2, '{\"active\":1}'), (3, '{')", syntax)]:
            with self.subTest(case):
                req = select_request(
                    Opcode.SelectDocument, ["vorn_t"],
                    [(sd + "." + a, "d.." + a) for a in ("active", "password", "permissions")],
                    order=["t_id"], cte="WITH vorn_t (t_id, d) AS (VALUES %s)" % texts)
                ercode, reply = run(self.fx.store, Opcode.SelectDocument, req, self.fx.alice)
                self.assertEqual((ercode, reply.sql_diag_rec.sqlc, reply.sql_diag_rec.sqls),
                                 refusal)
                self.assertEqual(len(reply.document), 0)

    def test_a_refusal_is_that_of_all_rows_read_before_any_is_written(self):
        """The rows are read and written a batch at a time, yet a select whose rows fail in
        several places is refused as when all were read first and then written field by
        field: the statement's own failure first, else the earliest field's first bad row."""
        last = 2 * storage.READ_BATCH + 400  # a row in the third batch
        rows = "WITH vorn_t (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM vorn_t WHERE n < %d)"
        bad_value = (Ercode.DatabaseExecuteStatementEr, -420, "22018")
        # (case, document_id, document_user_id, (major error code, sqlc, sqls), in sqlm)
        for case, document_id, user_id, refusal, message in [
                ("a bad value, then a statement that fails further on",
                 "CASE WHEN n = 1 THEN -1 ELSE n END",
                 "CASE WHEN n = %d THEN json_extract('{' || n, '$.a') ELSE 1 END" % last,
                 (Ercode.DatabasePrepareStatementEr, -104, "42601"), "JSON"),
                ("a later field's bad value, then an earlier field's further on",
                 "CASE WHEN n = %d THEN 'x' ELSE n END" % last,
                 "CASE WHEN n = 1 THEN 'y' ELSE 1 END", bad_value, "document_id"),
                ("an earlier field's bad value, then a later field's further on",
                 "CASE WHEN n = 1 THEN 'x' ELSE n END",
                 "CASE WHEN n = %d THEN 'y' ELSE 1 END" % last, bad_value, "document_id"),
                ("bad values in the last batch alone", "n",
                 "CASE WHEN n = %d THEN 'y' ELSE 1 END" % last, bad_value,
                 "document_user_id")]:
            with self.subTest(case):
                req = select_request(Opcode.SelectDocument, ["vorn_t"],
                                     [("document_id", document_id),
                                      ("document_user_id", user_id)],
                                     cte=rows % last)  # no order: no row is read ahead
                ercode, reply = run(self.fx.store, Opcode.SelectDocument, req, self.fx.alice)
                self.assertEqual((ercode, reply.sql_diag_rec.sqlc, reply.sql_diag_rec.sqls),
                                 refusal)
                self.assertIn(message, reply.sql_diag_rec.sqlm)
                self.assertEqual(len(reply.document), 0)


if __name__ == "__main__":
    unittest.main()
