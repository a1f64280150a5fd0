import os
import sqlite3
import tempfile
import unittest

from standin import crypto, seeding, storage
from standin.storage import USER, DuplicateError, Storage
from standin.timetext import OPEN_END


class StorageTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self._tmp.cleanup)
        self.path = os.path.join(self._tmp.name, "server.sqlite3")
        self.store = Storage(self.path)
        self.addCleanup(self.store.close)

    def test_columns_are_the_record_fields(self):
        self.assertEqual(self.store.columns(USER),
                         [f.name for f in USER.cls.DESCRIPTOR.fields])

    def test_presence_survives_a_round_trip(self):
        user = USER.cls()
        user.user_name = "N" * 64
        user.user_properties = 0          # set to 0: stays present
        user.user_security_descriptor.audits = 0
        user.user_security_descriptor.password = ""
        user_id = self.store.insert(USER, user)
        got, = self.store.find(USER, "user_id", user_id)
        self.assertEqual(got, user)
        self.assertTrue(got.HasField("user_properties"))
        self.assertFalse(got.HasField("user_group_id"))
        self.assertTrue(got.user_security_descriptor.HasField("password"))
        self.assertFalse(got.user_security_descriptor.HasField("active"))

    def test_added_users(self):
        digests = crypto.Digests("1" * 32, "2" * 32)
        first = seeding.add_user(self.store, digests, "alice", "pw one")
        second = seeding.add_user(self.store, digests, "bob", "pw two")
        self.assertGreater(first, 99999)
        self.assertEqual(second, first + 1)
        with self.assertRaises(DuplicateError):
            seeding.add_user(self.store, digests, "alice", "again")

        alice, = self.store.find(USER, "user_name", digests.user_name_digest("alice"))
        self.assertEqual(alice.user_id, first)
        self.assertTrue(crypto.check_verifier(digests.password_digest("pw one"),
                                              alice.user_security_descriptor.password))
        # Neither the clear name nor the password nor its digest is stored.
        raw = b""
        for path in (self.path, self.path + "-wal"):   # the log holds the latest writes
            if os.path.exists(path):
                with open(path, "rb") as fh:
                    raw += fh.read()
        self.assertIn(digests.user_name_digest("alice").encode(), raw)
        for secret in (b"alice", b"pw one", digests.password_digest("pw one").encode()):
            self.assertNotIn(secret, raw)

        # "column..attribute" reads as json_extract(column, '$.attribute').
        with sqlite3.connect(self.path) as db:
            rows = db.execute(
                "SELECT user_id FROM vorn_user WHERE "
                "(json_extract(user_security_descriptor, '$.active') & 1) = 1 "
                "AND json_extract(user_security_descriptor, '$.expiration_date') = ? "
                "ORDER BY user_id", (OPEN_END,)).fetchall()
        self.assertEqual(rows, [(first,), (second,)])

    def test_listings_read_through_an_index(self):
        # The conditions and the order the client's listings put on each table; a listing
        # in the index's order is read without sorting.
        for where, order, index in [
                ("document_user_id = 100000 AND document_folder_id = 7", "document_name",
                 "standin_document_folder_name"),
                ("folder_user_id = 100000 AND folder_parent_id = 0", "", "standin_folder_parent"),
                ("document_key_user_id = 100000", "document_key_creation_date",
                 "standin_document_key_holder_created"),
                ("folder_key_user_id = 100000", "folder_key_creation_date",
                 "standin_folder_key_holder_created"),
                ("message_user_id = 100000 AND message_message_folder_id = 0", "",
                 "standin_message_author"),
                ("message_user_user_id = 100000", "", "standin_message_user_recipient")]:
            with self.subTest(index):
                table = next(t for n, t, _ in storage.INDEXES if n == index)
                plan = self.store.read("EXPLAIN QUERY PLAN SELECT * FROM %s WHERE %s%s"
                                       % (table.name, where,
                                          " ORDER BY " + order if order else ""))[1]
                steps = " ".join(str(row[-1]) for row in plan)
                self.assertIn("INDEX %s" % index, steps)
                self.assertNotIn("TEMP B-TREE", steps)

    def test_an_earlier_database_loses_the_indexes_replaced(self):
        self.store.close()
        with sqlite3.connect(self.path) as db:
            db.execute("DROP INDEX standin_document_folder_name")
            db.execute("CREATE INDEX standin_document_folder ON vorn_document "
                       "(document_user_id, document_folder_id)")
        self.store = Storage(self.path)
        self.addCleanup(self.store.close)
        with sqlite3.connect(self.path) as db:
            names = {row[0] for row in db.execute(
                "SELECT name FROM sqlite_master WHERE type = 'index'")}
        self.assertIn("standin_document_folder_name", names)
        self.assertNotIn("standin_document_folder", names)

    def test_an_id_is_never_given_again(self):
        # A row deleted, the newest among them, leaves its id unused: a client reading back a
        # lost insert looks for ids past the highest it read before the insert went out.
        for table, key, field in ((storage.MESSAGE, "message_id", "message_subject"),
                                  (storage.FOLDER, "folder_id", "folder_name")):
            with self.subTest(table=table.name):
                made = []
                for name in ("first", "second"):
                    record = table.cls()
                    setattr(record, field, name)
                    made.append(self.store.insert(table, record))
                with self.store.transaction() as db:
                    storage.delete_rows(db, table, **{key: made[-1]})
                again = table.cls()
                setattr(again, field, "third")
                self.assertGreater(self.store.insert(table, again), made[-1])
                self.store.close()
                self.store = Storage(self.path)
                after_restart = table.cls()
                setattr(after_restart, field, "fourth")
                with self.store.transaction() as db:
                    top = db.execute("SELECT MAX(%s) FROM %s" % (key, table.name)).fetchone()[0]
                    storage.delete_rows(db, table, **{key: top})
                self.assertGreater(self.store.insert(table, after_restart), top)

    def test_unknown_column_is_refused(self):
        with self.assertRaises(storage.StorageError):
            self.store.find(USER, "user_name; DROP TABLE vorn_user", "x")

    def test_verifiers_of_an_earlier_database_move_out_of_reach(self):
        """An earlier stand-in kept the verifier in the descriptor column itself."""
        self.store.close()
        verifier = "AB" * 32
        with sqlite3.connect(self.path) as db:
            db.execute("INSERT INTO vorn_user (user_id, user_name, user_security_descriptor) "
                       "VALUES (100000, 'N', ?)", ('{"active":1,"password":"%s"}' % verifier,))
        self.store = Storage(self.path)
        self.addCleanup(self.store.close)
        user, = self.store.find(USER, "user_id", 100000)
        self.assertEqual(user.user_security_descriptor.password, verifier)
        self.assertEqual(user.user_security_descriptor.active, 1)
        _, rows = self.store.read("SELECT user_security_descriptor FROM vorn_user")
        self.assertEqual(rows, [('{"active":1}',)])


if __name__ == "__main__":
    unittest.main()
