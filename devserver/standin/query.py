"""Selects: one statement composed from a select request, and the reply records filled.

The statement is, in this order:

  [common table expression]
  SELECT <each set field of the column selector> AS "<field>"   (descriptor attributes
         as "<descriptor field>.<attribute>"; several attributes of one descriptor, each
         just column..attribute, as the column's JSON text once, "<descriptor field>")
  FROM <the table_name elements, joined by commas>   (the period applied to the
         system-versioned tables among them)
  WHERE (<element>) AND (<element>) ...              (empty elements skipped)
  GROUP BY ... HAVING (...) AND (...) ORDER BY ...

Every fragment goes through the dialect (dialect.translate) and is checked to be one
well-formed fragment on its own.  The statement runs on the read-only connection, where the
authorizer lets it read the vorn_ tables and nothing else.

The period "system_time FROM 'a' TO 'b'" (rows whose period overlaps [a, b)) or
"system_time BETWEEN 'a' AND 'b'" (overlaps [a, b]) replaces each system-versioned table
named in table_name by the union of its current and past rows in that period, under the
table's own name; a sub-select inside a condition that names the table still reads the
current rows only.
"""

import json
import sqlite3
from itertools import chain, repeat
from typing import Any, Callable, Dict, Iterable, List, Optional, Sequence, Set, Tuple

from google.protobuf.descriptor import FieldDescriptor
from google.protobuf.message import Message

from . import diag, dialect, storage
from .codes import Ercode
from .timetext import TimeTextError, normalize

_JOIN_WORDS = {"JOIN", "ON", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL",
               "USING", "WHERE"}
_UINT32_MAX = 0xFFFFFFFF


# Where a selected field's value is found: the index of its result column and, when the
# column holds a descriptor's JSON text, the attribute's name in it (else None).
Source = Tuple[int, Optional[str]]


class Statement:
    """The SQL of a select, the selected fields (paths) and, for each, where in a result row
    its value is (sources); `width` is the number of result columns the SQL asks for."""

    __slots__ = ("sql", "paths", "sources", "width")

    def __init__(self, sql: str, paths: List[Tuple[str, ...]], sources: List[Source],
                 width: int) -> None:
        self.sql = sql
        self.paths = paths
        self.sources = sources
        self.width = width


def _translate(fragment, now_text):
    try:
        return dialect.translate(fragment, now_text)
    except (dialect.DialectError, TimeTextError) as exc:
        raise diag.prepare_error(diag.SYNTAX, str(exc)) from None


def _elements(items):
    return [item for item in items if item.strip()]


def selected_expressions(selector: Message) -> List[Tuple[Tuple[str, ...], str]]:
    """[(path, expression)] of the set fields of a column selector, in field order; the
    path is (field,) or (descriptor field, attribute)."""
    out: List[Tuple[Tuple[str, ...], str]] = []
    for field, value in selector.ListFields():
        if field.type == FieldDescriptor.TYPE_MESSAGE:
            for attribute, expression in value.ListFields():
                if expression.strip():
                    out.append(((field.name, attribute.name), expression))
        elif value.strip():
            out.append(((field.name,), value))
    return out


# The period -------------------------------------------------------------------------------

def parse_period(text: str) -> Tuple[str, str, str]:
    """(kind, start, end) of "system_time FROM 'a' TO 'b'" or "... BETWEEN 'a' AND 'b'";
    the bounds may also be written TIMESTAMP('a')."""
    try:
        tokens = [t for t in dialect.tokenize(text) if t.kind != "ws"]
    except dialect.DialectError as exc:
        raise diag.prepare_error(diag.BAD_PERIOD, str(exc)) from None

    def bound(pos):
        if pos < len(tokens) and tokens[pos].kind == "str":
            return tokens[pos].text[1:-1].replace("''", "'"), pos + 1
        if (pos + 3 < len(tokens) and tokens[pos].word() == "TIMESTAMP"
                and tokens[pos + 1].text == "(" and tokens[pos + 2].kind == "str"
                and tokens[pos + 3].text == ")"):
            return tokens[pos + 2].text[1:-1].replace("''", "'"), pos + 4
        raise diag.prepare_error(diag.BAD_PERIOD, "a period bound must be a date-time text")

    if len(tokens) < 2 or tokens[0].word() != "SYSTEM_TIME" or \
            tokens[1].word() not in ("FROM", "BETWEEN"):
        raise diag.prepare_error(diag.BAD_PERIOD, "the period must be system_time FROM or "
                                                  "BETWEEN")
    kind = "FROM" if tokens[1].word() == "FROM" else "BETWEEN"
    start, pos = bound(2)
    if pos >= len(tokens) or tokens[pos].word() != ("TO" if kind == "FROM" else "AND"):
        raise diag.prepare_error(diag.BAD_PERIOD, "incomplete period")
    end, pos = bound(pos + 1)
    if pos != len(tokens):
        raise diag.prepare_error(diag.BAD_PERIOD, "text after the period")
    try:
        return kind, normalize(start), normalize(end)
    except TimeTextError as exc:
        raise diag.prepare_error(diag.BAD_PERIOD, str(exc)) from None


def period_source(table: storage.Table, period: Tuple[str, str, str]) -> str:
    """The sub-select of the rows of a system-versioned table within the period."""
    kind, start, end = period
    if not table.history:
        raise diag.prepare_error(diag.BAD_PERIOD, "%s keeps no past rows" % table.name)
    # Bounds are normalised texts (digits, blanks, '-', ':' and '.'), safe as literals.
    if kind == "FROM":
        condition = "sys_start < '%s' AND sys_end > '%s'" % (end, start)
    else:
        condition = "sys_start <= '%s' AND sys_end > '%s'" % (end, start)
    columns = ", ".join(storage.quote(c) for c in table.field_names())
    return "(SELECT %s FROM %s WHERE %s UNION ALL SELECT %s FROM %s WHERE %s)" % (
        columns, storage.quote(table.name), condition,
        columns, storage.quote(table.history), condition)


def _apply_period(tokens, period):
    """Replace the system-versioned tables in table positions; returns (tokens, count)."""
    out = []
    replaced = 0
    expect_table = True
    for i, token in enumerate(tokens):
        if token.kind == "ws":
            out.append(token)
            continue
        word = token.word()
        table = storage.BY_NAME.get(token.text.lower()) if token.kind == "id" else None
        if expect_table and table is not None and table.history:
            following = next((t for t in tokens[i + 1:] if t.kind != "ws"), None)
            has_alias = following is not None and following.kind in ("id", "qid") and \
                following.word() not in _JOIN_WORDS
            text = period_source(table, period)
            if not has_alias:
                text += " AS " + table.name
            out.append(dialect.Token("expr", text))
            replaced += 1
        else:
            out.append(token)
        expect_table = token.text == "," or word == "JOIN"
    return out, replaced


def _tokens(text):
    try:
        return dialect.tokenize(text)
    except dialect.DialectError as exc:
        raise diag.prepare_error(diag.SYNTAX, str(exc)) from None


def _table_element(text, now_text, period):
    """The FROM text of one table_name element and how many tables took the period."""
    tokens = _tokens(text)
    replaced = 0
    if period is not None:
        tokens, replaced = _apply_period(tokens, period)
    try:
        return dialect.render(dialect.rewrite(tokens, now_text)), replaced
    except dialect.DialectError as exc:
        raise diag.prepare_error(diag.SYNTAX, str(exc)) from None


# Composition ------------------------------------------------------------------------------

def compose(table_names: Sequence[str], selector: Message, clauses: Message,
            now_text: str) -> "Statement":
    """The statement for one select request (table_name list, column selector, SqlClauses)."""
    columns = selected_expressions(selector)
    if not columns:
        raise diag.prepare_error(diag.SYNTAX, "no column is selected")
    tables = _elements(table_names)
    if not tables:
        raise diag.prepare_error(diag.SYNTAX, "no table is named")

    period = None
    if clauses.HasField("for_clause") and clauses.for_clause.strip():
        period = parse_period(clauses.for_clause)

    parts = []
    if clauses.HasField("common_table_expression_clause") and \
            clauses.common_table_expression_clause.strip():
        text = clauses.common_table_expression_clause
        first = next((t for t in _tokens(text) if t.kind != "ws"), None)
        if first is None or first.word() != "WITH":
            raise diag.prepare_error(diag.SYNTAX, "the common table expression must start "
                                                  "with WITH")
        parts.append(_translate(text, now_text))

    items, found = _select_items(columns, clauses, now_text)
    parts.append("SELECT " + ", ".join(items))

    sources = []
    replaced = 0
    for element in tables:
        text, count = _table_element(element, now_text, period)
        sources.append(text)
        replaced += count
    if period is not None and not replaced:
        raise diag.prepare_error(diag.BAD_PERIOD, "the period needs a system-versioned table")
    parts.append("FROM " + ", ".join(sources))

    where = _elements(clauses.where_clause)
    if where:
        parts.append("WHERE " + " AND ".join("(%s)" % _translate(w, now_text) for w in where))
    group = _elements(clauses.group_by_clause)
    if group:
        parts.append("GROUP BY " + ", ".join(_translate(g, now_text) for g in group))
    having = _elements(clauses.having_clause)
    if having:
        parts.append("HAVING " + " AND ".join("(%s)" % _translate(h, now_text)
                                              for h in having))
    order = _elements(clauses.order_by_clause)
    if order:
        parts.append("ORDER BY " + ", ".join(_translate(o, now_text) for o in order))
    return Statement(" ".join(parts), [path for path, _ in columns], found, len(items))


def _plain_attribute(expression: str) -> Optional[Tuple[str, str]]:
    """(column, attribute) of an expression that is just column..attribute, else None."""
    try:
        tokens = [t for t in dialect.tokenize(expression) if t.kind != "ws"]
    except dialect.DialectError:
        return None
    if len(tokens) == 3 and tokens[0].kind == "id" and tokens[1].text == ".." and \
            tokens[2].kind == "id":
        return tokens[0].text, tokens[2].text
    return None


def _select_items(columns, clauses, now_text):
    """The select list ("expression AS alias") and the source of each selected field.

    Several attributes of one descriptor asked as plain column..attribute share one item:
    the column's JSON text, read once per row; the records are written from the text (see
    RecordWriter).  Not when a clause names one of their aliases ("descriptor.attribute"),
    which would then be missing."""
    clause_text = " ".join([clauses.common_table_expression_clause, clauses.for_clause]
                           + list(clauses.where_clause) + list(clauses.group_by_clause)
                           + list(clauses.having_clause)
                           + list(clauses.order_by_clause)).lower()
    attributes = [_plain_attribute(expression) if len(path) == 2 else None
                  for path, expression in columns]
    askers: Dict[Tuple[str, str], int] = {}
    for (path, _expression), attribute in zip(columns, attributes):
        if attribute is not None:
            askers[path[0], attribute[0]] = askers.get((path[0], attribute[0]), 0) + 1
    items: List[str] = []
    sources: List[Source] = []
    shared: Dict[Tuple[str, str], int] = {}
    for (path, expression), attribute in zip(columns, attributes):
        if attribute is not None and askers[path[0], attribute[0]] > 1 and \
                '"%s.' % path[0].lower() not in clause_text:
            group = (path[0], attribute[0])
            if group not in shared:
                shared[group] = len(items)
                items.append("%s AS %s" % (_translate(attribute[0], now_text),
                                           storage.quote(path[0])))
            sources.append((shared[group], attribute[1]))
            continue
        sources.append((len(items), None))
        items.append("%s AS %s" % (_translate(expression, now_text),
                                   storage.quote(".".join(path))))
    return items, sources


# Reply records ----------------------------------------------------------------------------

def _convert(field, value):
    """The value for a field of the record; None leaves the field unset."""
    if field.type in (FieldDescriptor.TYPE_UINT32, FieldDescriptor.TYPE_SINT32,
                      FieldDescriptor.TYPE_ENUM):
        try:
            number = dialect.fn_integer(value)
        except (TypeError, ValueError):
            raise diag.Refusal(Ercode.DatabaseExecuteStatementEr, diag.BAD_VALUE,
                               "%s is not a number" % field.name) from None
        if number is None:
            return None
        if field.type == FieldDescriptor.TYPE_ENUM:
            return number if field.enum_type.values_by_number.get(number) else None
        if field.type == FieldDescriptor.TYPE_UINT32 and not 0 <= number <= _UINT32_MAX:
            raise diag.Refusal(Ercode.DatabaseExecuteStatementEr, diag.BAD_VALUE,
                               "%s is out of range" % field.name)
        return number
    if field.type == FieldDescriptor.TYPE_STRING:
        if isinstance(value, bytes):
            return value.decode("utf-8", "replace")
        return str(value)
    raise diag.Refusal(Ercode.DatabaseExecuteStatementEr, diag.BAD_VALUE,
                       "%s cannot hold a value" % field.name)


def _varint(number: int) -> bytes:
    if number < 0:
        number += 1 << 64
    out = bytearray()
    while number > 0x7F:
        out.append((number & 0x7F) | 0x80)
        number >>= 7
    out.append(number)
    return bytes(out)


_SMALL_VARINTS = [_varint(n) for n in range(1 << 14)]
# The low 14 bits of a larger number as the first two bytes of its varint (both continued).
_LOW_VARINTS = [bytes(((n & 0x7F) | 0x80, (n >> 7) | 0x80)) for n in range(1 << 14)]


def _uint_bytes(number: int) -> bytes:
    if 0 <= number < 16384:
        return _SMALL_VARINTS[number]
    if 0 <= number < 1 << 21:
        return bytes(((number & 0x7F) | 0x80, ((number >> 7) & 0x7F) | 0x80, number >> 14))
    return _varint(number)


def _uint_pieces(tag: bytes, numbers: Sequence[int]) -> List[bytes]:
    """The tag and varint of each of the numbers (ints of 0 to 2**32 - 1)."""
    small, low = _SMALL_VARINTS, _LOW_VARINTS
    return [tag + small[n] if n < 16384 else tag + low[n & 0x3FFF] + small[n >> 14]
            if n < 1 << 28 else tag + _varint(n) for n in numbers]


def _encoder(field):
    """The wire bytes of the field (tag and value) for a column's value (never None), or
    b"" to leave it unset; a value the field cannot take is refused as before."""
    tag_varint = _varint(field.number << 3)
    tag_bytes = _varint((field.number << 3) | 2)
    if field.type == FieldDescriptor.TYPE_STRING:
        def string(value):
            if type(value) is not str:
                value = _convert(field, value)
            data = value.encode("utf-8", "surrogatepass")
            return tag_bytes + _uint_bytes(len(data)) + data
        return string
    if field.type == FieldDescriptor.TYPE_UINT32:
        def uint32(value):
            if type(value) is not int or not 0 <= value <= _UINT32_MAX:
                value = _convert(field, value)
            return tag_varint + _uint_bytes(value)
        return uint32
    if field.type == FieldDescriptor.TYPE_SINT32:
        def sint32(value):
            number = _convert(field, value)
            if not -(1 << 31) <= number < (1 << 31):
                raise ValueError("%s is out of range" % field.name)
            return tag_varint + _uint_bytes((number << 1) ^ (number >> 31))
        return sint32

    def other(value):
        converted = _convert(field, value)  # an enum number, or None for an unknown one
        return b"" if converted is None else tag_varint + _varint(converted)
    return other


class _Remembered(dict):
    """The bytes of the values (keys) seen so far, made by `make` at the first sight of each
    (b"" for None); at most _REMEMBERED of them are kept."""

    def __init__(self, make: Callable[[Any], bytes]) -> None:
        super().__init__()
        self.make = make

    def __missing__(self, key: Any) -> bytes:
        data = b"" if key is None else self.make(key)
        if len(self) < _REMEMBERED:
            self[key] = data
        return data


# Distinct values of a column whose bytes are kept while one reply is written.
_REMEMBERED = 4096
_INT64 = 1 << 63


def _heads(tag: bytes) -> _Remembered:
    """The tag and length that go in front of a piece, by the piece's length."""
    return _Remembered(lambda size: tag + _uint_bytes(size))


class _Pairs(list):
    """The members of a JSON object, as read."""


def _refuse_constant(name: str) -> Any:
    raise ValueError("not a JSON constant: " + name)


def _read_attributes(text: Any, names: Sequence[str]) -> Dict[str, Any]:
    """{name: json_extract(text, '$.name')} for each name.  A plain object (no escapes, no
    repeated member, the values asked texts, integers or null) is read here; anything else
    is left to SQLite's own json_extract, which also refuses what is no JSON at all."""
    if type(text) is str and "\\" not in text:
        try:
            pairs = json.loads(text, object_pairs_hook=_Pairs, parse_constant=_refuse_constant)
        except ValueError:
            pairs = None
        if type(pairs) is _Pairs:
            members = dict(pairs)
            values = {name: members.get(name) for name in names}
            if len(members) == len(pairs) and all(
                    value is None or type(value) is str
                    or (type(value) is int and -_INT64 <= value < _INT64)
                    for value in values.values()):
                return values
    db = sqlite3.connect(":memory:")
    try:
        row = db.execute("SELECT " + ", ".join("json_extract(?1, '$.%s')" % name
                                               for name in names), (text,)).fetchone()
    finally:
        db.close()
    return dict(zip(names, row))


def _refused(field: Any) -> Callable[[Any], Any]:
    """The encoder of a field that can hold no column's value: it refuses any but NULL."""
    def refuse(value):
        return _convert(field, value)
    return refuse


class _OwnField:
    """The bytes of one of the record's own fields for each value of its column (b"" for
    NULL), over the rows of one select: the bytes of a value met before are looked up."""

    def __init__(self, field: Any, index: int) -> None:
        self.index = index
        self.encode = _encoder(field) if field.type != FieldDescriptor.TYPE_MESSAGE \
            else _refused(field)
        self.remembered = _Remembered(self.encode)
        # 1 and 1.0 are equal keys but make different texts: with a float among the values,
        # the bytes are remembered by type and value.
        self.typed = _Remembered(lambda key: self.encode(key[1]))
        self.heads: Optional[_Remembered] = None
        self.uint_tag: Optional[bytes] = None
        if field.type == FieldDescriptor.TYPE_STRING:
            self.heads = _heads(_varint((field.number << 3) | 2))
        elif field.type == FieldDescriptor.TYPE_UINT32:
            self.uint_tag = _varint(field.number << 3)

    def __call__(self, columns: Sequence[Sequence[Any]]) -> List[bytes]:
        values = columns[self.index]
        types = set(map(type, values))
        if self.heads is not None and types == {str}:  # texts, encoded in bulk
            data = list(map(str.encode, values, repeat("utf-8"), repeat("surrogatepass")))
            return list(map(bytes.__add__, map(self.heads.__getitem__, map(len, data)), data))
        if self.uint_tag is not None and types == {int} and \
                0 <= min(values) and max(values) <= _UINT32_MAX:
            return _uint_pieces(self.uint_tag, values)
        if float in types:
            return [b"" if value is None else self.typed[type(value), value]
                    for value in values]
        return list(map(self.remembered.__getitem__, values))


class _EmbeddedField:
    """The bytes of an embedded message (a descriptor) for each row, made once for each
    distinct set of the values it is made from (one JSON text, when all its attributes are
    read there), over the rows of one select."""

    def __init__(self, tag: bytes, attributes: List[Tuple[int, Tuple[Source, Any]]],
                 texts: Dict[int, List[str]]) -> None:
        self.indexes = sorted({index for _number, ((index, _name), _encode) in attributes})
        self.texts = {index: texts[index] for index in self.indexes if index in texts}
        self.attributes = attributes
        self.tag = tag
        self.remembered = _Remembered(self.make)

    def make(self, key: Tuple[Any, ...]) -> bytes:
        values = dict(zip(self.indexes, key))
        read = {index: _read_attributes(values[index], names)
                for index, names in self.texts.items()}
        inner = b"".join([encode(value) for value, encode in (
            (values[index] if name is None else read[index][name], encode)
            for _number, ((index, name), encode) in self.attributes) if value is not None])
        return self.tag + _uint_bytes(len(inner)) + inner if inner else b""

    def __call__(self, columns: Sequence[Sequence[Any]]) -> List[bytes]:
        own = [columns[index] for index in self.indexes]
        if any(float in set(map(type, column)) for column in own):
            # 1 and 1.0 are equal keys but make different texts.
            return [self.make(key) for key in zip(*own)]
        return list(map(self.remembered.__getitem__, zip(*own)))


class RecordWriter:
    """The wire form of the reply records made from result rows: each selected field of
    each row written straight from the column's value, in field-number order, with the
    field lookups done once for the statement. Parsed by the client, it is the same
    records as those a filled reply message would carry.

    paths are the selected fields, (field,) or (descriptor field, attribute); sources say
    where each is found in a row (by default path i in column i), an attribute perhaps in
    a descriptor's JSON text (as json_extract reads it). The rows may come in batches
    (write_all), each written as it comes, in the same bytes as all at once."""

    def __init__(self, records_field: Any, paths: Sequence[Tuple[str, ...]],
                 sources: Optional[Sequence[Source]] = None) -> None:
        if sources is None:
            sources = [(index, None) for index in range(len(paths))]
        self.heads = _heads(_varint((records_field.number << 3) | 2))
        fields = records_field.message_type.fields_by_name
        # {field number: its writer} of the record's own fields, and {field number: (tag,
        # {attribute number: (source, encoder)})} of its embedded ones; a later path to the
        # same field wins, a path to no field is dropped.
        plain: Dict[int, _OwnField] = {}
        nested: Dict[int, Tuple[bytes, Dict[int, Tuple[Source, Any]]]] = {}
        # {column index: the attributes asked of its JSON text}: each is read, whether or
        # not its field is written, so that a text that is no JSON is refused as before.
        self.texts: Dict[int, List[str]] = {}
        for path, source in zip(paths, sources):
            index, name = source
            if name is not None:
                self.texts.setdefault(index, []).append(name)
            if len(path) == 1:
                field = fields.get(path[0])
                if field is not None:
                    plain[field.number] = _OwnField(field, index)
                continue
            outer = fields.get(path[0]) if len(path) == 2 else None
            if outer is None or outer.type != FieldDescriptor.TYPE_MESSAGE:
                continue
            field = outer.message_type.fields_by_name.get(path[1])
            if field is None:
                continue
            entry = nested.setdefault(outer.number, (_varint((outer.number << 3) | 2), {}))
            encode = _refused(field) if field.type == FieldDescriptor.TYPE_MESSAGE \
                else _encoder(field)
            entry[1][field.number] = (source, encode)
        parts: Dict[int, Callable[[Sequence[Sequence[Any]]], List[bytes]]] = dict(plain)
        read: Set[int] = set()  # the columns of JSON texts read for the fields
        for number, (tag, attributes) in nested.items():
            parts[number] = _EmbeddedField(tag, sorted(attributes.items()), self.texts)
            read.update(source[0] for source, _encode in attributes.values())
        # In field-number order.
        self.parts = [parts[number] for number in sorted(parts)]
        self.unread = sorted(self.texts.keys() - read)  # attributes of no field of the record

    def write(self, rows: Sequence[Sequence[Any]]) -> bytes:
        return b"".join(self.write_all([rows]))

    def write_all(self, batches: Iterable[Sequence[Sequence[Any]]]) -> List[bytes]:
        """The records of the rows, read and written a batch at a time, in pieces that follow
        one another (the records of one batch each). A value that cannot
        be written fails the whole as when every row was read first and then written field
        by field: after the statement's own failure (raised by the batches), the failure of
        the first field in field-number order, at its first row that fails."""
        # Column by column: the bytes of each field of every row, then the rows joined. Values
        # repeat down a column (a folder id, a descriptor the same in every row), so the bytes
        # of a value already written are looked up instead of made again.
        written: List[bytes] = []
        failed: Optional[Tuple[int, Exception]] = None  # the first field that failed
        unread: Dict[int, Set[Tuple[type, Any]]] = {index: set() for index in self.unread}
        for rows in batches:
            if not rows:
                continue
            columns = list(zip(*rows))
            pieces = []
            for number, part in enumerate(self.parts if failed is None
                                          else self.parts[:failed[0]]):
                try:
                    pieces.append(part(columns))
                except Exception as exc:  # raised once every row is read
                    failed = (number, exc)
                    break
            if failed is not None:
                continue
            for index, texts in unread.items():
                texts.update((type(text), text) for text in columns[index])
            if not pieces:
                records = [b""] * len(rows)
            elif len(pieces) == 1:
                records = pieces[0]
            else:
                records = list(map(b"".join, zip(*pieces)))
            written.append(b"".join(chain.from_iterable(
                zip(map(self.heads.__getitem__, map(len, records)), records))))
        if failed is not None:
            raise failed[1]
        for index, texts in unread.items():  # attributes of no field of the record
            for _type, text in texts:
                _read_attributes(text, self.texts[index])
        return written


def run(store: storage.Storage, request: Message, reply: Message) -> List[bytes]:
    """Answer one select request: the wire form of the reply's records (field 11), which
    follows the reply message's own bytes (its diagnostic) in the reply body, in pieces
    to be joined. The rows are written as they are read, a batch at a time."""
    selector = getattr(request, request.DESCRIPTOR.fields_by_number[11].name)
    statement = compose(request.table_name, selector, request.sql_clauses, store.now())
    try:
        with store.reading(statement.sql) as (names, batches):
            if len(names) != statement.width:
                raise diag.prepare_error(diag.SYNTAX, "each selected field takes one expression")
            return RecordWriter(reply.DESCRIPTOR.fields_by_number[11], statement.paths,
                                statement.sources).write_all(batches)
    except sqlite3.Error as exc:  # also from an attribute of a JSON text (RecordWriter)
        raise diag.from_sqlite(exc) from None
