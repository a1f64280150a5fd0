"""Records kept in one SQLite file.

Each record lives in the table `vorn_` + its name in lower case with underscores, one column
per field of the record under the field's name.  An embedded message (the security
descriptor) is one TEXT column holding a JSON object of its set attributes, keyed by
attribute name, so that "column..attribute" reads as
json_extract(column, '$.attribute').  An unset field is NULL, and reading a row back sets
exactly the fields that are not NULL.  Date-times are texts with twelve fractional digits
(timetext), so that comparing the texts compares the times.

Documents and messages are system-versioned: the current row has `sys_end` at the open
end, and each row an update replaces or a delete removes goes, with its `sys_end` set to
that moment, into `vorn_document_history` or `vorn_message_history` (same columns).

A user's password verifier is not kept in the `vorn_user` row but beside it, in a table
outside the `vorn_` names, so that no select can read it; reading a user back through this
module puts it into the descriptor again.

Two connections under one lock: the writing one, and a read-only one on which the
client's selects run (dialect.install: functions, authorizer, time limit).
"""

import contextlib
import functools
import itertools
import json
import pathlib
import sqlite3
import threading
import time
import urllib.parse
from typing import Any, Dict, Iterable, Iterator, List, Optional, Sequence, Tuple, Type

from google.protobuf.descriptor import FieldDescriptor
from google.protobuf.message import Message

from . import dialect, schema, timetext

_SQL_TYPES = {
    FieldDescriptor.TYPE_UINT32: "INTEGER",
    FieldDescriptor.TYPE_SINT32: "INTEGER",
    FieldDescriptor.TYPE_ENUM: "INTEGER",
    FieldDescriptor.TYPE_STRING: "TEXT",
    FieldDescriptor.TYPE_MESSAGE: "TEXT",
}

READ_SECONDS = 10.0
# Rows a select reads at a time. The rows of a batch are let go before the next is read, so
# that a select of many rows reuses the memory of a few instead of holding every row at once
# (which, for a hundred thousand rows, costs more than reading them).
READ_BATCH = 1000


class StorageError(Exception):
    pass


class DuplicateError(StorageError):
    pass


class Table:
    """How one record is kept: its table, its class, the identity the server assigns
    (`key`, or None) and the columns that name one row (`primary`)."""

    def __init__(self, name: str, file_stem: str, message: str, key: Optional[str] = None,
                 primary: Optional[Sequence[str]] = None, first_id: int = 1,
                 unique: Iterable[str] = (), history: Optional[str] = None) -> None:
        self.name = name
        self.file_stem = file_stem
        self.message = message
        self.key = key
        self.primary = tuple(primary) if primary else ((key,) if key else ())
        self.first_id = first_id
        self.unique = tuple(unique)
        self.history = history

    @property
    def cls(self) -> Type[Message]:
        return schema.message_class(self.file_stem, self.message)

    def fields(self) -> Sequence[Any]:
        return self.cls.DESCRIPTOR.fields

    def field_names(self) -> List[str]:
        return [f.name for f in self.fields()]

    def __repr__(self):
        return "Table(%s)" % self.name


# Ids of ordinary users are above 99999; the client sets lower ones apart.
USER = Table("vorn_user", "user", "User", key="user_id", first_id=100000, unique=("user_name",))
DICTIONARY = Table("vorn_dictionary", "dictionary", "Dictionary",
                   primary=("dictionary_user_id", "dictionary_word"))
DOCUMENT = Table("vorn_document", "document", "Document", key="document_id",
                 history="vorn_document_history")
DOCUMENT_HISTORY = Table("vorn_document_history", "document", "Document",
                         primary=("document_id", "sys_end"))
DOCUMENT_KEY = Table("vorn_document_key", "documentkey", "DocumentKey",
                     primary=("document_key_document_id", "document_key_user_id"))
DOCUMENT_WEBPAGE = Table("vorn_document_webpage", "documentwebpage", "DocumentWebpage",
                         primary=("document_webpage_document_id", "document_webpage_url"))
FOLDER = Table("vorn_folder", "folder", "Folder", key="folder_id")
FOLDER_KEY = Table("vorn_folder_key", "folderkey", "FolderKey",
                   primary=("folder_key_folder_id", "folder_key_user_id"))
# Group ids 0 and 1 are set apart as well: the client never offers them for selection.
GROUP = Table("vorn_group", "group", "Group", key="group_id", first_id=2)
GROUP_KEY = Table("vorn_group_key", "groupkey", "GroupKey",
                  primary=("group_key_group_id", "group_key_user_id"))
MESSAGE = Table("vorn_message", "message", "Message", key="message_id",
                history="vorn_message_history")
MESSAGE_HISTORY = Table("vorn_message_history", "message", "Message",
                        primary=("message_id", "sys_end"))
MESSAGE_DOCUMENT = Table("vorn_message_document", "messagedocument", "MessageDocument",
                         primary=("message_document_message_id",
                                  "message_document_document_id"))
MESSAGE_FOLDER = Table("vorn_message_folder", "messagefolder", "MessageFolder",
                       key="message_folder_id")
MESSAGE_USER = Table("vorn_message_user", "messageuser", "MessageUser",
                     primary=("message_user_message_id", "message_user_user_id"))
SECURITY_DESCRIPTOR = Table("vorn_security_descriptor", "securitydescriptor",
                            "SecurityDescriptor")
USER_GROUP = Table("vorn_user_group", "usergroup", "UserGroup", key="user_group_group_id",
                   first_id=2)
USER_GROUP_USER = Table("vorn_user_group_user", "usergroupuser", "UserGroupUser",
                        primary=("user_group_user_user_group_group_id",
                                 "user_group_user_user_id"))

TABLES = (USER, DICTIONARY, DOCUMENT, DOCUMENT_HISTORY, DOCUMENT_KEY, DOCUMENT_WEBPAGE,
          FOLDER, FOLDER_KEY, GROUP, GROUP_KEY, MESSAGE, MESSAGE_HISTORY, MESSAGE_DOCUMENT,
          MESSAGE_FOLDER, MESSAGE_USER, SECURITY_DESCRIPTOR, USER_GROUP, USER_GROUP_USER)
BY_NAME = {t.name: t for t in TABLES}
HISTORY = {t.name: BY_NAME[t.history] for t in TABLES if t.history}

# Indexes for the client's listings, each a whole user's or folder's rows: the documents of a
# folder, the subfolders of a folder, the keys a user holds, the messages a user wrote and
# those a user received.  Without them each listing reads every row of the table.
INDEXES = (
    # In name order too: a folder's documents are listed by name, read in index order.
    ("standin_document_folder_name", DOCUMENT,
     ("document_user_id", "document_folder_id", "document_name")),
    ("standin_folder_parent", FOLDER, ("folder_user_id", "folder_parent_id")),
    # In creation order too: the keys a user holds are listed oldest first, read in index order.
    ("standin_document_key_holder_created", DOCUMENT_KEY,
     ("document_key_user_id", "document_key_creation_date")),
    ("standin_folder_key_holder_created", FOLDER_KEY,
     ("folder_key_user_id", "folder_key_creation_date")),
    ("standin_message_author", MESSAGE, ("message_user_id", "message_message_folder_id")),
    ("standin_message_user_recipient", MESSAGE_USER, ("message_user_user_id",)),
)
# Indexes an older database may still have, which the ones above replace.
RETIRED_INDEXES = ("standin_document_folder", "standin_document_key_holder",
                   "standin_folder_key_holder")

# The user's password verifier, out of reach of every select.
PASSWORD_TABLE = "standin_user_password"
# The highest id each table has given, so that an id is never given again once its row is
# deleted, as a server's identity columns never do: a client that reads back what its lost
# insert stored looks for ids past the highest it read before.
IDENTITY_TABLE = "standin_identity"
PASSWORD_PATH = ("user_security_descriptor", "password")


def quote(identifier: str) -> str:
    return '"%s"' % identifier.replace('"', '""')


def message_to_dict(msg: Message) -> Dict[str, Any]:
    out: Dict[str, Any] = {}
    for field, value in msg.ListFields():
        if field.type == FieldDescriptor.TYPE_MESSAGE:
            if field.label == FieldDescriptor.LABEL_REPEATED:
                out[field.name] = [message_to_dict(v) for v in value]
            else:
                out[field.name] = message_to_dict(value)
        elif field.label == FieldDescriptor.LABEL_REPEATED:
            out[field.name] = list(value)
        else:
            out[field.name] = value
    return out


def dict_to_message(data: Dict[str, Any], msg: Message) -> Message:
    fields = msg.DESCRIPTOR.fields_by_name
    for name, value in data.items():
        field = fields.get(name)
        if field is None:
            raise StorageError("%s has no field %s" % (msg.DESCRIPTOR.full_name, name))
        if field.type == FieldDescriptor.TYPE_MESSAGE:
            if field.label == FieldDescriptor.LABEL_REPEATED:
                for item in value:
                    dict_to_message(item, getattr(msg, name).add())
            else:
                dict_to_message(value, getattr(msg, name))
        elif field.label == FieldDescriptor.LABEL_REPEATED:
            getattr(msg, name).extend(value)
        else:
            setattr(msg, name, value)
    return msg


def descriptor_json(data: Dict[str, Any]) -> str:
    return json.dumps(data, sort_keys=True, separators=(",", ":"))


def message_to_row(table: "Table", msg: Message) -> Dict[str, Any]:
    """{column: value} for every field of the record; None for an unset field.  A user's
    password verifier is left out (it is kept apart)."""
    row: Dict[str, Any] = {}
    for field in table.fields():
        if not msg.HasField(field.name):
            row[field.name] = None
        elif field.type == FieldDescriptor.TYPE_MESSAGE:
            data = message_to_dict(getattr(msg, field.name))
            if table is USER and field.name == PASSWORD_PATH[0]:
                data.pop(PASSWORD_PATH[1], None)
            row[field.name] = descriptor_json(data)
        else:
            row[field.name] = getattr(msg, field.name)
    return row


def row_to_message(table: "Table", row: sqlite3.Row) -> Message:
    msg = table.cls()
    for field in table.fields():
        value = row[field.name]
        if value is None:
            continue
        if field.type == FieldDescriptor.TYPE_MESSAGE:
            dict_to_message(json.loads(value), getattr(msg, field.name))
        else:
            setattr(msg, field.name, value)
    return msg


def create_table_sql(table: "Table") -> str:
    columns = []
    single_key = table.primary == (table.key,) and table.key is not None
    for field in table.fields():
        if field.label == FieldDescriptor.LABEL_REPEATED or field.type not in _SQL_TYPES:
            raise StorageError("cannot keep field %s of %s" % (field.name, table.message))
        column = "%s %s" % (quote(field.name), _SQL_TYPES[field.type])
        if single_key and field.name == table.key:
            column += " PRIMARY KEY"
        elif field.name in table.unique:
            column += " UNIQUE"
        columns.append(column)
    if table.primary and not single_key:
        columns.append("PRIMARY KEY (%s)" % ", ".join(quote(c) for c in table.primary))
    return "CREATE TABLE IF NOT EXISTS %s (%s)" % (quote(table.name), ", ".join(columns))


# Row helpers inside a transaction -----------------------------------------------------------

def _check_columns(table, columns):
    names = set(table.field_names())
    for column in columns:
        if column not in names:
            raise StorageError("%s has no column %s" % (table.name, column))


def _where(table, where):
    _check_columns(table, where)
    if not where:
        return "", []
    return (" WHERE " + " AND ".join("%s = ?" % quote(c) for c in where),
            list(where.values()))


def _with_password(db, table, msg):
    if table is USER and msg.HasField("user_id"):
        found = db.execute("SELECT password FROM %s WHERE user_id = ?" % PASSWORD_TABLE,
                           (msg.user_id,)).fetchone()
        if found is not None:
            msg.user_security_descriptor.password = found[0]
    return msg


def fetch(db: sqlite3.Connection, table: "Table", **where: Any) -> List[Message]:
    """Records of table whose columns equal the given values, in primary-key order."""
    clause, values = _where(table, where)
    order = ", ".join(quote(c) for c in table.primary) or "rowid"
    rows = db.execute("SELECT * FROM %s%s ORDER BY %s" % (quote(table.name), clause, order),
                      values).fetchall()
    return [_with_password(db, table, row_to_message(table, r)) for r in rows]


def fetch_one(db: sqlite3.Connection, table: "Table", **where: Any) -> Optional[Message]:
    found = fetch(db, table, **where)
    return found[0] if found else None


def count(db: sqlite3.Connection, table: "Table", **where: Any) -> int:
    clause, values = _where(table, where)
    return db.execute("SELECT COUNT(*) FROM %s%s" % (quote(table.name), clause),
                      values).fetchone()[0]


def next_id(db: sqlite3.Connection, table: "Table") -> int:
    """The id the next record of the table gets: past every id a row, a past row or a
    deleted row has held."""
    if not table.key:
        raise StorageError("%s has no identity" % table.name)
    top = 0
    for name in (table.name, table.history):
        if name:
            value = db.execute("SELECT MAX(%s) FROM %s" % (quote(table.key), quote(name))
                               ).fetchone()[0]
            top = max(top, value or 0)
    given = db.execute("SELECT top FROM %s WHERE name = ?" % IDENTITY_TABLE,
                       (table.name,)).fetchone()
    chosen = max(table.first_id, top + 1, (given[0] if given else 0) + 1)
    db.execute("INSERT OR REPLACE INTO %s (name, top) VALUES (?, ?)" % IDENTITY_TABLE,
               (table.name, chosen))
    return chosen


def insert_row(db: sqlite3.Connection, table: "Table", msg: Message) -> Optional[int]:
    """Store a record; an unset identity gets the next free id (never one a past row
    holds).  Returns the id, or None for a table without one."""
    row = message_to_row(table, msg)
    if table.key and row[table.key] is None:
        row[table.key] = next_id(db, table)
        setattr(msg, table.key, row[table.key])
    names = list(row)
    try:
        db.execute("INSERT INTO %s (%s) VALUES (%s)" % (
            quote(table.name), ", ".join(quote(n) for n in names), ", ".join("?" * len(names))),
            [row[n] for n in names])
    except sqlite3.IntegrityError as exc:
        raise DuplicateError(str(exc)) from None
    if table is USER and msg.user_security_descriptor.HasField("password"):
        set_password(db, msg.user_id, msg.user_security_descriptor.password)
    return row[table.key] if table.key else None


def update_row(db: sqlite3.Connection, table: "Table", where: Dict[str, Any],
               values: Dict[str, Any]) -> int:
    """Set the columns in values (already in stored form) on the rows matching where;
    returns how many rows changed."""
    if not values:
        return 0
    _check_columns(table, values)
    clause, params = _where(table, where)
    sql = "UPDATE %s SET %s%s" % (quote(table.name),
                                  ", ".join("%s = ?" % quote(c) for c in values), clause)
    return db.execute(sql, list(values.values()) + params).rowcount


def delete_rows(db: sqlite3.Connection, table: "Table", **where: Any) -> int:
    """Delete the rows matching where (never every row); returns how many went."""
    clause, values = _where(table, where)
    if not clause:
        raise StorageError("refusing to delete every row of %s" % table.name)
    return db.execute("DELETE FROM %s%s" % (quote(table.name), clause), values).rowcount


def close_period(db: sqlite3.Connection, table: "Table", where: Dict[str, Any],
                 moment: str) -> None:
    """Copy the current rows matching where into the history table, ending at moment."""
    history = HISTORY[table.name]
    columns = ", ".join(quote(c) for c in table.field_names() if c != "sys_end")
    clause, values = _where(table, where)
    db.execute("INSERT INTO %s (%s, sys_end) SELECT %s, ? FROM %s%s" % (
        quote(history.name), columns, columns, quote(table.name), clause),
        [moment] + values)


def set_password(db: sqlite3.Connection, user_id: int, verifier: str) -> None:
    db.execute("INSERT OR REPLACE INTO %s (user_id, password) VALUES (?, ?)" % PASSWORD_TABLE,
               (user_id, verifier))


class Storage:
    def __init__(self, path: str, clock: Optional[timetext.Clock] = None) -> None:
        self.path = path
        self.read_seconds = READ_SECONDS
        self.now = clock or timetext.Clock()
        self._lock = threading.Lock()
        self._db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        self._db.row_factory = sqlite3.Row
        # Write-ahead log: a commit needs no flush to disk of its own, and the reading
        # connection sees each committed state.
        self._db.execute("PRAGMA journal_mode = WAL")
        self._db.execute("PRAGMA synchronous = NORMAL")
        with self.transaction() as db:
            for table in TABLES:
                db.execute(create_table_sql(table))
            for name, table, columns in INDEXES:
                db.execute("CREATE INDEX IF NOT EXISTS %s ON %s (%s)" % (
                    quote(name), quote(table.name), ", ".join(quote(c) for c in columns)))
            for name in RETIRED_INDEXES:
                db.execute("DROP INDEX IF EXISTS %s" % quote(name))
            db.execute("CREATE TABLE IF NOT EXISTS %s (user_id INTEGER PRIMARY KEY, "
                       "password TEXT NOT NULL)" % PASSWORD_TABLE)
            db.execute("CREATE TABLE IF NOT EXISTS %s (name TEXT PRIMARY KEY, "
                       "top INTEGER NOT NULL)" % IDENTITY_TABLE)
            self._move_passwords(db)
        uri = "file:%s?mode=ro" % urllib.parse.quote(str(pathlib.Path(path).resolve()))
        self._reader = sqlite3.connect(uri, uri=True, check_same_thread=False,
                                       isolation_level=None)
        # A select that sorts many rows (received messages by date) sorts them in memory:
        # SQLite's sorter otherwise spills all but the first few megabytes to temporary files.
        self._reader.execute("PRAGMA temp_store = MEMORY")
        self._deadline = dialect.Deadline()
        dialect.install(self._reader, self._deadline)

    @staticmethod
    def _move_passwords(db):
        """A database of an earlier stand-in kept verifiers in the descriptor column."""
        db.execute("INSERT OR REPLACE INTO %s (user_id, password) SELECT user_id, "
                   "json_extract(user_security_descriptor, '$.password') FROM vorn_user "
                   "WHERE json_extract(user_security_descriptor, '$.password') IS NOT NULL"
                   % PASSWORD_TABLE)
        db.execute("UPDATE vorn_user SET user_security_descriptor = "
                   "json_remove(user_security_descriptor, '$.password') "
                   "WHERE json_extract(user_security_descriptor, '$.password') IS NOT NULL")

    def close(self) -> None:
        with self._lock:
            self._reader.close()
            self._db.close()

    @contextlib.contextmanager
    def transaction(self) -> Iterator[sqlite3.Connection]:
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            try:
                yield self._db
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
            self._db.execute("COMMIT")

    def read(self, sql: str,
             params: Sequence[Any] = ()) -> Tuple[List[str], List[Sequence[Any]]]:
        """Run one select on the read-only connection: (column names, rows); a statement
        that runs longer than read_seconds is stopped."""
        with self.reading(sql, params) as (names, batches):
            return names, list(itertools.chain.from_iterable(batches))

    @contextlib.contextmanager
    def reading(self, sql: str, params: Sequence[Any] = ()
                ) -> Iterator[Tuple[List[str], Iterator[List[Sequence[Any]]]]]:
        """Run one select on the read-only connection while the block runs: (column names,
        its rows in batches of READ_BATCH, read as the block asks for them). The statement
        is stopped once read_seconds have passed since it started, and ends with the block,
        whether or not all its rows were read."""
        with self._lock:
            self._deadline.until = time.monotonic() + self.read_seconds
            cursor = None
            try:
                cursor = self._reader.execute(sql, params)
                names = [d[0] for d in cursor.description or ()]
                yield names, iter(functools.partial(cursor.fetchmany, READ_BATCH), [])
            finally:
                self._deadline.until = None
                if cursor is not None:
                    cursor.close()

    def insert(self, table: "Table", msg: Message) -> int:
        """Store a record of a table with an identity; an unset identity gets the next free
        id. Returns the id."""
        if not table.key:
            raise StorageError("%s has no identity to return" % table.name)
        with self.transaction() as db:
            record_id = insert_row(db, table, msg)
        assert record_id is not None  # a table with a key always has one after the insert
        return record_id

    def find(self, table: "Table", column: str, value: Any) -> List[Message]:
        """Records whose column equals value, by ascending identity."""
        if column not in table.cls.DESCRIPTOR.fields_by_name:
            raise StorageError("%s has no column %s" % (table.name, column))
        with self._lock:
            return fetch(self._db, table, **{column: value})

    def columns(self, table: "Table") -> List[str]:
        with self._lock:
            return [r["name"] for r in self._db.execute(
                "PRAGMA table_info(%s)" % quote(table.name))]
