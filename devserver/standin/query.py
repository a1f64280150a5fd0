"""Selects: one statement composed from a select request, and the reply records filled.

The statement is, in this order:

  [common table expression]
  SELECT <each set field of the column selector> AS "<field>"   (descriptor attributes
         as "<descriptor field>.<attribute>")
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

import sqlite3
from typing import Any, List, Sequence, Tuple

from google.protobuf.descriptor import FieldDescriptor
from google.protobuf.message import Message

from . import diag, dialect, storage
from .codes import Ercode
from .timetext import TimeTextError, normalize

_JOIN_WORDS = {"JOIN", "ON", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL",
               "USING", "WHERE"}
_UINT32_MAX = 0xFFFFFFFF


class Statement:
    __slots__ = ("sql", "paths")

    def __init__(self, sql: str, paths: List[Tuple[str, ...]]) -> None:
        self.sql = sql
        self.paths = paths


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
    out = []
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
    kind = tokens[1].word()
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

    select_list = ", ".join("%s AS %s" % (_translate(expression, now_text),
                                          storage.quote(".".join(path)))
                            for path, expression in columns)
    parts.append("SELECT " + select_list)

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
    return Statement(" ".join(parts), [path for path, _ in columns])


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


def fill_record(record: Message, paths: Sequence[Tuple[str, ...]],
                values: Sequence[Any]) -> Message:
    """Set the record's fields by name from one result row."""
    for path, value in zip(paths, values):
        if value is None:
            continue
        target = record
        for name in path[:-1]:
            field = target.DESCRIPTOR.fields_by_name.get(name)
            if field is None or field.type != FieldDescriptor.TYPE_MESSAGE:
                target = None
                break
            target = getattr(target, name)
        if target is None:
            continue
        field = target.DESCRIPTOR.fields_by_name.get(path[-1])
        if field is None:
            continue
        converted = _convert(field, value)
        if converted is not None:
            setattr(target, field.name, converted)
    return record


def run(store: storage.Storage, request: Message, reply: Message) -> Message:
    """Answer one select request: the reply's records (field 11) and its diagnostic."""
    selector = getattr(request, request.DESCRIPTOR.fields_by_number[11].name)
    statement = compose(request.table_name, selector, request.sql_clauses, store.now())
    try:
        names, rows = store.read(statement.sql)
    except sqlite3.Error as exc:
        raise diag.from_sqlite(exc) from None
    if len(names) != len(statement.paths):
        raise diag.prepare_error(diag.SYNTAX, "each selected field takes one expression")
    records = getattr(reply, reply.DESCRIPTOR.fields_by_number[11].name)
    for row in rows:
        fill_record(records.add(), statement.paths, row)
    return reply
