"""Records kept in one SQLite file.

Each record lives in the table `vorn_` + its name in lower case with underscores, one column
per field of the record under the field's name.  An embedded message (the security
descriptor) is one TEXT column holding a JSON object of its set attributes, keyed by
attribute name, so that "column..attribute" reads as
json_extract(column, '$.attribute').  An unset field is NULL, and reading a row back sets
exactly the fields that are not NULL.

One connection, used by one thread at a time under a lock.
"""

import contextlib
import json
import sqlite3
import threading

from google.protobuf.descriptor import FieldDescriptor

from . import schema

_SQL_TYPES = {
    FieldDescriptor.TYPE_UINT32: "INTEGER",
    FieldDescriptor.TYPE_SINT32: "INTEGER",
    FieldDescriptor.TYPE_STRING: "TEXT",
    FieldDescriptor.TYPE_MESSAGE: "TEXT",
}


class StorageError(Exception):
    pass


class DuplicateError(StorageError):
    pass


class Table:
    """How one record is kept: its table, its class and its identity column."""

    def __init__(self, name, file_stem, message, key, first_id=1, unique=()):
        self.name = name
        self.file_stem = file_stem
        self.message = message
        self.key = key
        self.first_id = first_id
        self.unique = tuple(unique)

    @property
    def cls(self):
        return schema.message_class(self.file_stem, self.message)

    def fields(self):
        return self.cls.DESCRIPTOR.fields


# Ids of ordinary users are above 99999; the client sets lower ones apart.
USER = Table("vorn_user", "user", "User", "user_id", first_id=100000, unique=("user_name",))
TABLES = (USER,)


def _quote(identifier):
    return '"%s"' % identifier.replace('"', '""')


def message_to_dict(msg):
    out = {}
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


def dict_to_message(data, msg):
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


def message_to_row(table, msg):
    """{column: value} for every field of the record; None for an unset field."""
    row = {}
    for field in table.fields():
        if not msg.HasField(field.name):
            row[field.name] = None
        elif field.type == FieldDescriptor.TYPE_MESSAGE:
            row[field.name] = json.dumps(message_to_dict(getattr(msg, field.name)),
                                         sort_keys=True, separators=(",", ":"))
        else:
            row[field.name] = getattr(msg, field.name)
    return row


def row_to_message(table, row):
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


def create_table_sql(table):
    columns = []
    for field in table.fields():
        if field.label == FieldDescriptor.LABEL_REPEATED or field.type not in _SQL_TYPES:
            raise StorageError("cannot keep field %s of %s" % (field.name, table.message))
        column = "%s %s" % (_quote(field.name), _SQL_TYPES[field.type])
        if field.name == table.key:
            column += " PRIMARY KEY"
        elif field.name in table.unique:
            column += " UNIQUE"
        columns.append(column)
    return "CREATE TABLE IF NOT EXISTS %s (%s)" % (_quote(table.name), ", ".join(columns))


class Storage:
    def __init__(self, path):
        self.path = path
        self._lock = threading.Lock()
        self._db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        self._db.row_factory = sqlite3.Row
        with self.transaction() as db:
            for table in TABLES:
                db.execute(create_table_sql(table))

    def close(self):
        with self._lock:
            self._db.close()

    @contextlib.contextmanager
    def transaction(self):
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            try:
                yield self._db
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
            self._db.execute("COMMIT")

    def insert(self, table, msg):
        """Store a record; an unset identity gets the next free id. Returns the id."""
        row = message_to_row(table, msg)
        with self.transaction() as db:
            if row[table.key] is None:
                top = db.execute("SELECT MAX(%s) FROM %s" % (_quote(table.key), _quote(table.name))
                                 ).fetchone()[0]
                row[table.key] = max(table.first_id, (top or 0) + 1)
            names = list(row)
            sql = "INSERT INTO %s (%s) VALUES (%s)" % (
                _quote(table.name), ", ".join(_quote(n) for n in names),
                ", ".join("?" for _ in names))
            try:
                db.execute(sql, [row[n] for n in names])
            except sqlite3.IntegrityError as exc:
                raise DuplicateError(str(exc)) from None
        setattr(msg, table.key, row[table.key])
        return row[table.key]

    def find(self, table, column, value):
        """Records whose column equals value, by ascending identity."""
        if column not in table.cls.DESCRIPTOR.fields_by_name:
            raise StorageError("%s has no column %s" % (table.name, column))
        with self._lock:
            rows = self._db.execute(
                "SELECT * FROM %s WHERE %s = ? ORDER BY %s" % (
                    _quote(table.name), _quote(column), _quote(table.key)), (value,)).fetchall()
        return [row_to_message(table, r) for r in rows]

    def columns(self, table):
        with self._lock:
            return [r["name"] for r in self._db.execute(
                "PRAGMA table_info(%s)" % _quote(table.name))]
