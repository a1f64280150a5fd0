"""The data operations by major opcode: selects, inserts, updates and deletes.

Each handler parses the request body as the operation's request message, carries it out
for the session's user and answers with the operation's reply message, encrypted under
the session key.  Success is (NoEr, NoEr) with a diagnostic of code 0.  A refusal
answers its error code with the reply message carrying the SQL diagnostic (the client reads
`sqlc` and `sqls` of some of them); operations without a reply message answer with an
empty body.  A body that does not parse answers ProtoParseFromStringEr.
"""

import logging
from typing import Callable, Dict, List, Optional, Set, Tuple, Type

from google.protobuf.message import DecodeError, Message

from . import diag, query, schema, storage
from .codes import Ercode, Opcode
from .writes import DataLayer

log = logging.getLogger("standin.dataops")

CHAIN_LIMIT = 10000

# The selects composed from the client's SQL: opcode -> operation name.
SELECTS = {
    Opcode.SelectDictionary: "SelectDictionary",
    Opcode.SelectDocumentKey: "SelectDocumentKey",
    Opcode.SelectDocument: "SelectDocument",
    Opcode.SelectFolderKey: "SelectFolderKey",
    Opcode.SelectFolder: "SelectFolder",
    Opcode.SelectGroupKey: "SelectGroupKey",
    Opcode.SelectGroup: "SelectGroup",
    Opcode.SelectMessageFolder: "SelectMessageFolder",
    Opcode.SelectMessage: "SelectMessage",
    Opcode.SelectMessageUser: "SelectMessageUser",
    Opcode.SelectUserGroup: "SelectUserGroup",
    Opcode.SelectUser: "SelectUser",
    Opcode.SelectDocumentWebpage: "SelectDocumentWebpage",
}

# (user id, request, reply or None) -> None, or the wire bytes of records that follow the
# reply's own bytes, in pieces; refuses by raising diag.Refusal.
Run = Callable[[int, Message, Optional[Message]], Optional[List[bytes]]]


def message_class(name: str) -> Type[Message]:
    """The class of a request or reply message by its name, e.g. "SelectDocumentRequest"."""
    return schema.message_class(name.lower(), name)


class Operation:
    """One opcode: how to parse its request, make its reply and carry it out."""

    def __init__(self, opcode: int, request_name: str, reply_name: Optional[str],
                 run: Run) -> None:
        self.opcode = Opcode(opcode)
        self.request_cls = message_class(request_name)
        self.reply_cls = message_class(reply_name) if reply_name else None
        self.run = run

    def __call__(self, user_id: int, body: bytes) -> Tuple[Ercode, bytes]:
        """(major error code, reply body) for one request body."""
        request = self.request_cls()
        try:
            request.ParseFromString(body)
        except DecodeError:
            return Ercode.ProtoParseFromStringEr, b""
        reply = self.reply_cls() if self.reply_cls else None
        try:
            records = self.run(user_id, request, reply)
        except diag.Refusal as refusal:
            log.info("%s for user %d refused: %s (sqlc %d)", self.opcode.name, user_id,
                     refusal.ercode.name, refusal.sqlc)
            if self.reply_cls is None:
                return refusal.ercode, b""
            reply = self.reply_cls()
            refusal.fill(reply.sql_diag_rec)
            return refusal.ercode, reply.SerializeToString()
        if reply is None:
            return Ercode.NoEr, b""
        reply.sql_diag_rec.sqlc, reply.sql_diag_rec.sqls = diag.OK
        # A select hands back its records already in wire form: appended, they parse as
        # the reply's repeated field.
        return Ercode.NoEr, b"".join([reply.SerializeToString()] + (records or []))


def select_chain(store: storage.Storage) -> Run:
    """The chain of a message: that message, then its parent, and so on up to the first."""

    def run(_user, request, reply):
        seen: Set[int] = set()
        message_id = request.message_id
        with store.transaction() as db:
            while message_id and message_id not in seen and len(seen) < CHAIN_LIMIT:
                seen.add(message_id)
                message = storage.fetch_one(db, storage.MESSAGE, message_id=message_id)
                if message is None:
                    break
                message.ClearField("message_chain_cache")
                message.ClearField("message_parent_chain_cache")
                # The author's names, as the client's own message selects join them in.
                author = storage.fetch_one(db, storage.USER, user_id=message.message_user_id)
                if author is not None:
                    for name in ("first_name", "middle_name", "last_name"):
                        if author.HasField("user_" + name):
                            setattr(message, "message_user_" + name,
                                    getattr(author, "user_" + name))
                reply.message.add().CopyFrom(message)
                message_id = message.message_parent_id
    return run


def operations(store: storage.Storage) -> Dict[Opcode, Operation]:
    """{opcode: Operation} of every data operation the server answers."""
    out = {}
    for opcode, name in SELECTS.items():
        out[opcode] = Operation(opcode, name + "Request", name + "Reply",
                                lambda _user, request, reply: query.run(store, request, reply))
    out[Opcode.SelectMessageChain] = Operation(Opcode.SelectMessageChain,
                                               "SelectMessageChainRequest",
                                               "SelectMessageChainReply", select_chain(store))
    for opcode, (run, has_reply) in DataLayer(store).handlers().items():
        name = Opcode(opcode).name
        out[opcode] = Operation(opcode, name + "Request", name + "Reply" if has_reply else None,
                                run)
    return out
