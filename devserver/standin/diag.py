"""Refusals of data operations and the SQL diagnostic that goes with them.

An operation that cannot be carried out raises Refusal with the major error code of the
reply and, for database conditions, the SQL code and state of the reply's SQLDiagRec.
The codes follow the server the client was written for: -532 / "23504" is a delete that
rows still refer to, which the client recognises.
"""

import sqlite3
from typing import Any, Optional, Tuple

from .codes import Ercode

# (sqlc, sqls)
OK = (0, "00000")
SYNTAX = (-104, "42601")
UNDEFINED_TABLE = (-204, "42704")
UNDEFINED_COLUMN = (-206, "42703")
NOT_AUTHORIZED = (-551, "42501")
BAD_PERIOD = (-20524, "428HY")
CANCELLED = (-952, "57014")
BAD_VALUE = (-420, "22018")
REFERENCED = (-532, "23504")
DUPLICATE = (-803, "23505")


class Refusal(Exception):
    def __init__(self, ercode: int, condition: Optional[Tuple[int, str]] = None,
                 message: str = "") -> None:
        super().__init__(message or Ercode(ercode).name)
        self.ercode = Ercode(ercode)
        self.sqlc, self.sqls = condition if condition else (0, "")
        self.sqlm = message

    def fill(self, diag: Any) -> None:
        diag.sqlc = self.sqlc
        if self.sqls:
            diag.sqls = self.sqls
        if self.sqlm:
            diag.sqlm = self.sqlm


def refuse(ercode: int, message: str = "") -> Refusal:
    """A refusal that concerns a record's identity or value, not the SQL."""
    return Refusal(ercode, None, message)


def prepare_error(condition: Tuple[int, str], message: str) -> Refusal:
    return Refusal(Ercode.DatabasePrepareStatementEr, condition, message)


def from_sqlite(exc: sqlite3.Error) -> Refusal:
    """The refusal for an error SQLite raised while running a select."""
    text = str(exc)
    lowered = text.lower()
    if getattr(exc, "sqlite_errorname", "") == "SQLITE_AUTH" or "not authorized" in lowered \
            or "prohibited" in lowered:
        return prepare_error(NOT_AUTHORIZED, "statement not allowed")
    if "interrupted" in lowered:
        return Refusal(Ercode.DatabaseExecuteStatementEr, CANCELLED, "statement ran too long")
    if "user-defined function raised exception" in lowered:
        return Refusal(Ercode.DatabaseExecuteStatementEr, BAD_VALUE, text)
    if "no such column" in lowered:
        return prepare_error(UNDEFINED_COLUMN, text)
    if "no such table" in lowered:
        return prepare_error(UNDEFINED_TABLE, text)
    if isinstance(exc, (sqlite3.OperationalError, sqlite3.ProgrammingError)):
        return prepare_error(SYNTAX, text)
    return Refusal(Ercode.DatabaseExecuteStatementEr, SYNTAX, text)
