"""The client's SQL dialect, made to run on SQLite.

The client writes its clauses for a server with system-versioned tables and a few
functions of its own.  Each difference is one small rewrite of the tokens or one function
registered on the reading connection:

  column..attribute                     json_extract(column, '$.attribute')
  CURRENT_TIMESTAMP - CURRENT_TIMEZONE  now in UTC, as the stored text, one value per statement
  BITAND(a, b)                          registered: a & b
  INTEGER(x), CAST(x AS INTEGER)        registered / native
  VARCHAR(x)                            registered: x as text
  TIMESTAMP('...')                      registered: the stored text form of a date-time
  CONTAINS(column, 'text')              registered: 1 when every word of text is in column
  WITH name AS (... UNION ALL ...)      native: SQLite needs no RECURSIVE
  LIKE                                  made case-sensitive on the reading connection

The tokenizer also keeps every fragment a plain part of one statement: a quote that is
not closed, a semicolon, a comment, a parameter mark or parentheses that do not pair up are
refused before anything runs.  String literals pass through untouched, so a value in
quotes stays a value whatever it holds.
"""

import html
import re
import sqlite3
import time
from typing import Any, Callable, Dict, List, Optional, Tuple

from .timetext import normalize


class DialectError(ValueError):
    """A fragment that is not one well-formed fragment of a select."""


_TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<comment>--|/\*)
  | (?P<str>'(?:[^']|'')*')
  | (?P<qid>"(?:[^"]|"")*")
  | (?P<num>\d+(?:\.\d+)?(?:[eE][+-]?\d+)?)
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<op>\.\.|<=|>=|<>|!=|\|\||<<|>>|[(),.=<>+\-*/%&|~])
  | (?P<semi>;)
""", re.VERBOSE)


class Token:
    __slots__ = ("kind", "text")

    def __init__(self, kind: str, text: str) -> None:
        self.kind = kind
        self.text = text

    def word(self) -> Optional[str]:
        """The upper-case text of an identifier, else None."""
        return self.text.upper() if self.kind == "id" else None

    def __repr__(self):
        return "Token(%s, %r)" % (self.kind, self.text)


def tokenize(text: str) -> List["Token"]:
    """Tokens of one fragment; DialectError for anything outside the dialect."""
    tokens = []
    pos = 0
    depth = 0
    while pos < len(text):
        match = _TOKEN.match(text, pos)
        if match is None:
            if text[pos] in "'\"":
                raise DialectError("unterminated quoted text")
            raise DialectError("unexpected character %r" % text[pos])
        kind = match.lastgroup
        assert kind is not None  # every alternative of _TOKEN is a named group
        if kind == "comment":
            raise DialectError("comments are not accepted")
        if kind == "semi":
            raise DialectError("only one statement is accepted")
        token = Token(kind, match.group())
        if token.text == "(":
            depth += 1
        elif token.text == ")":
            depth -= 1
            if depth < 0:
                raise DialectError("unbalanced parentheses")
        tokens.append(token)
        pos = match.end()
    if depth:
        raise DialectError("unbalanced parentheses")
    return tokens


def render(tokens: List["Token"]) -> str:
    return "".join(t.text for t in tokens)


def _significant(tokens, index, step):
    """Index of the nearest token that is not white space, going by step; None if none."""
    index += step
    while 0 <= index < len(tokens):
        if tokens[index].kind != "ws":
            return index
        index += step
    return None


def _rewrite_attributes(tokens):
    """column..attribute -> json_extract(column, '$.attribute'); table.column..attribute too."""
    out = []
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token.text != "..":
            out.append(token)
            i += 1
            continue
        if not out or out[-1].kind not in ("id", "qid"):
            raise DialectError("'..' must follow a column name")
        if i + 1 >= len(tokens) or tokens[i + 1].kind != "id":
            raise DialectError("'..' must be followed by an attribute name")
        column = [out.pop()]
        if len(out) >= 2 and out[-1].text == "." and out[-2].kind in ("id", "qid"):
            column = [out.pop(-2), out.pop()] + column
        attribute = tokens[i + 1].text
        out.append(Token("expr", "json_extract(%s, '$.%s')" % (render(column), attribute)))
        i += 2
    return out


def _rewrite_now(tokens, now_text):
    """CURRENT_TIMESTAMP - CURRENT_TIMEZONE -> the present UTC time as a text literal."""
    out = []
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token.word() == "CURRENT_TIMESTAMP":
            minus = _significant(tokens, i, 1)
            zone = _significant(tokens, minus, 1) if minus is not None else None
            if (minus is not None and tokens[minus].text == "-" and zone is not None
                    and tokens[zone].word() == "CURRENT_TIMEZONE"):
                out.append(Token("str", "'%s'" % now_text))
                i = zone + 1
                continue
        out.append(token)
        i += 1
    return out


def rewrite(tokens: List["Token"], now_text: str) -> List["Token"]:
    """The tokens of a fragment with the dialect's forms replaced by SQLite's."""
    return _rewrite_attributes(_rewrite_now(tokens, now_text))


def translate(fragment: str, now_text: str) -> str:
    """The SQLite text of one clause fragment written in the client's dialect."""
    return render(rewrite(tokenize(fragment), now_text))


# Functions ---------------------------------------------------------------------------------

def _as_int(value):
    if value is None or isinstance(value, int):
        return value
    if isinstance(value, float):
        return int(value)
    if isinstance(value, bytes):
        value = value.decode("utf-8")
    return int(str(value).strip())


def fn_bitand(a: Any, b: Any) -> Optional[int]:
    a, b = _as_int(a), _as_int(b)
    if a is None or b is None:
        return None
    return a & b


def fn_integer(value: Any) -> Optional[int]:
    return _as_int(value)


def _text(value: Any) -> str:
    return value.decode("utf-8") if isinstance(value, bytes) else str(value)


def fn_varchar(value: Any) -> Optional[str]:
    if value is None:
        return None
    return _text(value)


def fn_timestamp(value: Any) -> Optional[str]:
    if value is None:
        return None
    return normalize(_text(value))


_TAG = re.compile(r"<[^>]*>")
_TERM = re.compile(r'"([^"]*)"|(\S+)')


def plain_text(markup: str) -> str:
    """The text of an HTML body: tags dropped, entities read, case folded."""
    return html.unescape(_TAG.sub(" ", markup)).casefold()


def fn_contains(column: Any, search: Any) -> int:
    """1 when every word (or "quoted phrase") of search occurs in column, case folded."""
    if column is None or search is None:
        return 0
    terms = [(m.group(1) if m.group(1) is not None else m.group(2)).casefold()
             for m in _TERM.finditer(_text(search))]
    terms = [t for t in terms if t.strip()]
    if not terms:
        return 0
    text = plain_text(_text(column))
    return 1 if all(term in text for term in terms) else 0


FUNCTIONS: Dict[str, Tuple[int, Callable[..., Any]]] = {
    "BITAND": (2, fn_bitand),
    "INTEGER": (1, fn_integer),
    "VARCHAR": (1, fn_varchar),
    "TIMESTAMP": (1, fn_timestamp),
    "CONTAINS": (2, fn_contains),
}

# Built-in functions a select may call; any other is refused by the authorizer.
ALLOWED_FUNCTIONS = frozenset(
    {name.lower() for name in FUNCTIONS} | {
        "json_extract", "like", "max", "min", "count", "sum", "avg", "total", "coalesce",
        "ifnull", "nullif", "lower", "upper", "length", "substr", "trim", "abs", "instr",
        "group_concat"})

# sqlite3 authorizer action codes
_SQLITE_READ = 20
_SQLITE_SELECT = 21
_SQLITE_FUNCTION = 31
_SQLITE_RECURSIVE = 33

TABLE_PREFIX = "vorn_"


def authorize(action: int, arg1: Optional[str], arg2: Optional[str],
              _database: Optional[str], _trigger: Optional[str]) -> int:
    """One read-only select over the record tables: reads of vorn_ tables, the allowed
    functions and recursive common table expressions; nothing else."""
    if action == _SQLITE_SELECT:
        return 0
    if action == _SQLITE_READ:
        return 0 if arg1 and arg1.startswith(TABLE_PREFIX) else 1
    if action == _SQLITE_FUNCTION:
        return 0 if arg2 and arg2.lower() in ALLOWED_FUNCTIONS else 1
    if action == _SQLITE_RECURSIVE:
        return 0
    return 1


class Deadline:
    """A progress handler that stops a statement running past its time."""

    def __init__(self) -> None:
        self.until: Optional[float] = None

    def __call__(self) -> int:
        return 1 if self.until is not None and time.monotonic() > self.until else 0


def install(db: sqlite3.Connection, deadline: Callable[[], int]) -> None:
    """Prepare a reading connection: functions, case-sensitive LIKE, time limit, authorizer."""
    for name, (arity, fn) in FUNCTIONS.items():
        db.create_function(name, arity, fn, deterministic=True)
    db.execute("PRAGMA case_sensitive_like = ON")
    db.execute("PRAGMA query_only = ON")
    db.set_progress_handler(deadline, 10000)
    db.set_authorizer(authorize)
