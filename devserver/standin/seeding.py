"""Filling a database through the server's own operations, as a logged-on user would.

Used by the demo command and by the tests' fixture: every record goes through the same
insert and update operations that serve the client, so ids, dates, periods, history rows
and the "not yet opened" bits are what a client would find.  Users, groups and group
keys, which no client operation writes, go straight into their tables, as an administrator
makes them (the control port's `adduser`, `homegroup` and `audits` run the same).
"""

from typing import Any, Dict, Iterable, Optional, Sequence, Tuple

from google.protobuf.message import Message

from . import crypto, dataops, storage
from .codes import Ercode, Opcode
from .timetext import OPEN_END

# Active, every month and every weekday (bits 0 to 19).
ALL_TIMES = (1 << 20) - 1
DOCUMENT_PERMISSIONS = 0xFFF
FOLDER_PERMISSIONS = 0x7F
MESSAGE_PERMISSIONS = 0x387
# The longest message body the client sends (8 MiB of HTML).
MESSAGE_BODY_MAX = 8 * 1024 * 1024
TO, CC, BCC = 0, 1, 2


class SeedError(RuntimeError):
    pass


def request(name: str) -> Message:
    return dataops.message_class(name)()


def new_item_descriptor(descriptor: Message, permissions: int) -> None:
    """The descriptor the client gives a new document or folder."""
    descriptor.active = ALL_TIMES
    descriptor.active_from = descriptor.active_to = "12:00 AM"
    descriptor.audits = 0
    descriptor.password = ""
    descriptor.permissions = permissions
    descriptor.session_duration = 0
    descriptor.expiration_date = OPEN_END
    descriptor.expiration_action = 1


def key_descriptor(descriptor: Message, permissions: int, expiration: str = OPEN_END,
                   passcode_verifier: str = "", active: int = ALL_TIMES,
                   session_duration: int = 0) -> None:
    """The descriptor the create-key wizards build."""
    descriptor.active = active
    descriptor.active_region = ""
    descriptor.active_from = descriptor.active_to = "00:00:00"
    descriptor.audits = 0
    descriptor.password = passcode_verifier
    descriptor.permissions = permissions
    descriptor.session_duration = session_duration
    descriptor.expiration_date = expiration
    descriptor.expiration_action = 0


# Accounts, as an administrator makes them -------------------------------------------------

def new_user(user_name_digest: str, verifier: str) -> Message:
    """A user record with the stand-in's defaults: active at all times, never expiring."""
    user = storage.USER.cls()
    user.user_name = user_name_digest
    sd = user.user_security_descriptor
    sd.active = ALL_TIMES
    sd.active_from = "00:00:00"
    sd.active_to = "00:00:00"
    sd.audits = 0
    sd.password = verifier
    sd.permissions = 0
    sd.session_duration = 0
    sd.expiration_date = OPEN_END
    sd.expiration_action = 0
    return user


def add_user(store: storage.Storage, digests: crypto.Digests, name: str,
             password: str) -> int:
    """Store a user under the digest of the name and the verifier of the password's digest."""
    user = new_user(digests.user_name_digest(name),
                    crypto.make_verifier(digests.password_digest(password)))
    return store.insert(storage.USER, user)


def set_audits(store: storage.Storage, digests: crypto.Digests, name: str,
               audits: int) -> Optional[int]:
    """Set the audit flags of a user's descriptor, as an administrator would.  Returns the
    user id, or None when no user has that name."""
    with store.transaction() as db:
        user = storage.fetch_one(db, storage.USER, user_name=digests.user_name_digest(name))
        if user is None:
            return None
        user.user_security_descriptor.audits = audits
        descriptor = storage.message_to_row(storage.USER, user)["user_security_descriptor"]
        storage.update_row(db, storage.USER, {"user_id": user.user_id},
                           {"user_security_descriptor": descriptor})
        return user.user_id


def set_home_group(store: storage.Storage, user_id: int, last_name: str, first_name: str,
                   group_name: str, middle_name: Optional[str] = None) -> Optional[int]:
    """Give a user names (the middle name only when given) and a home group (made when no
    group has that name) with a key to it, as an administrator would.  Returns the group id,
    or None when there is no such user."""
    with store.transaction() as db:
        if storage.fetch_one(db, storage.USER, user_id=user_id) is None:
            return None
        group = storage.fetch_one(db, storage.GROUP, group_name=group_name)
        if group is None:
            group = storage.GROUP.cls()
            group.group_name = group_name
            storage.insert_row(db, storage.GROUP, group)
        names = {"user_last_name": last_name, "user_first_name": first_name,
                 "user_group_id": group.group_id}
        if middle_name is not None:
            names["user_middle_name"] = middle_name
        storage.update_row(db, storage.USER, {"user_id": user_id}, names)
        if storage.fetch_one(db, storage.GROUP_KEY, group_key_group_id=group.group_id,
                             group_key_user_id=user_id) is None:
            key = storage.GROUP_KEY.cls()
            key.group_key_group_id = group.group_id
            key.group_key_user_id = user_id
            key.group_key_properties = 0
            storage.insert_row(db, storage.GROUP_KEY, key)
        return group.group_id


class Seeder:
    def __init__(self, store: storage.Storage) -> None:
        self.store = store
        self.ops = dataops.operations(store)

    def call(self, user: int, opcode: Opcode, req: Message) -> Optional[Message]:
        """Run one operation as user; the reply, or SeedError when it is refused."""
        operation = self.ops[opcode]
        ercode, body = operation(user, req.SerializeToString())
        if ercode != Ercode.NoEr:
            raise SeedError("%s refused: %s" % (Opcode(opcode).name, Ercode(ercode).name))
        if operation.reply_cls is None:
            return None
        reply = operation.reply_cls()
        reply.ParseFromString(body)
        return reply

    def answer(self, user: int, opcode: Opcode, req: Message) -> Message:
        """Run one operation that has a reply message as user; its reply."""
        reply = self.call(user, opcode, req)
        if reply is None:
            raise SeedError("%s has no reply" % Opcode(opcode).name)
        return reply

    # Accounts (no client operation writes them) ------------------------------------------

    def user(self, name_digest: str, verifier: str, last_name: str, first_name: str,
             middle_name: str = "", group_id: Optional[int] = None, active: bool = True,
             description: str = "", audits: int = 0) -> int:
        record = new_user(name_digest, verifier)
        record.user_security_descriptor.audits = audits
        record.user_last_name = last_name
        record.user_first_name = first_name
        record.user_middle_name = middle_name
        record.user_description = description
        if group_id is not None:
            record.user_group_id = group_id
        if not active:
            record.user_security_descriptor.active &= ~1
        return self.store.insert(storage.USER, record)

    def group(self, name: str, description: str = "") -> int:
        record = storage.GROUP.cls()
        record.group_name = name
        record.group_description = description
        return self.store.insert(storage.GROUP, record)

    def group_key(self, group_id: int, holder: int, description: str = "") -> None:
        record = storage.GROUP_KEY.cls()
        record.group_key_group_id = group_id
        record.group_key_user_id = holder
        record.group_key_description = description
        record.group_key_properties = 0
        with self.store.transaction() as db:
            storage.insert_row(db, storage.GROUP_KEY, record)

    # Folders and documents -------------------------------------------------------------------

    def folder(self, user: int, name: str, parent: int = 0, description: str = "") -> int:
        req = request("InsertFolderRequest")
        req.folder.folder_user_id = user
        req.folder.folder_parent_id = parent
        req.folder.folder_name = name
        req.folder.folder_description = description
        new_item_descriptor(req.folder.folder_security_descriptor, FOLDER_PERMISSIONS)
        return self.answer(user, Opcode.InsertFolder, req).folder.folder_id

    def document(self, user: int, name: str, folder: int = 0, body: Optional[str] = None,
                 description: str = "") -> int:
        """A new document; with a body, a first save follows (a second revision)."""
        req = request("InsertDocumentRequest")
        req.document.document_user_id = user
        req.document.document_folder_id = folder
        req.document.document_name = name
        req.document.document_description = description
        new_item_descriptor(req.document.document_security_descriptor, DOCUMENT_PERMISSIONS)
        document_id = self.answer(user, Opcode.InsertDocument, req).document.document_id
        if body is not None:
            self.save(user, document_id, name, body)
        return document_id

    def save(self, user: int, document_id: int, name: str, body: str) -> str:
        """The editor window's save; returns the new modification date."""
        req = request("UpdateDocumentRequest")
        req.document.document_id = document_id
        req.document.document_name = name
        req.document.document_body = body
        return self.answer(user, Opcode.UpdateDocument, req).document_modification_date

    # Many records at once (benchmarks): the first of each through the operation a client
    # uses, the others copies of its row made in one statement, so that 100,000 take a
    # moment.  Each returns the first and last ids.

    def _copies(self, table: storage.Table, count: int, where: str, params: Sequence[Any],
                changed: Dict[str, str]) -> None:
        """count - 1 copies of the row of table that where names, the columns in changed
        set by their expressions of i (1 to count - 1)."""
        if count < 2:
            return
        kept = [name for name in table.field_names() if name not in changed]
        names = ", ".join(storage.quote(name) for name in list(changed) + kept)
        values = ", ".join(list(changed.values()) + [storage.quote(name) for name in kept])
        with self.store.transaction() as db:
            db.execute("INSERT INTO %s (%s) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n WHERE i < ?) SELECT %s FROM n, %s WHERE %s"
                       % (storage.quote(table.name), names, values, storage.quote(table.name),
                          where), [count - 1] + list(params))

    def documents(self, user: int, folder: int, count: int) -> Tuple[int, int]:
        """count documents of user in folder, named "Document 1" and on, ids consecutive."""
        first = self.document(user, "Document 1", folder)
        self._copies(storage.DOCUMENT, count, "document_id = ?", [first],
                     {"document_id": "document_id + i", "document_name": "'Document ' || (i + 1)"})
        return first, first + count - 1

    def users(self, count: int, last_name: str) -> Tuple[int, int]:
        """count users without a password, named last_name, "User 1" and on, ids
        consecutive; none can log on."""
        record = new_user("%s-1" % last_name, "")
        record.user_security_descriptor.ClearField("password")  # no verifier at all
        record.user_last_name = last_name
        record.user_first_name = "User 1"
        first = self.store.insert(storage.USER, record)
        self._copies(storage.USER, count, "user_id = ?", [first],
                     {"user_id": "user_id + i", "user_name": "user_name || '-' || (i + 1)",
                      "user_first_name": "'User ' || (i + 1)"})
        return first, first + count - 1

    def document_keys(self, owner: int, holder: int, first_document: int,
                      count: int) -> Tuple[int, int]:
        """Keys for holder to owner's documents first_document and the count - 1 after it
        (which must exist), as the create-key wizard makes them; the first and last
        document ids."""
        name = self._owned(owner, storage.DOCUMENT, "document", first_document, count)
        self.document_key(owner, first_document, name, holder)
        self._copies(storage.DOCUMENT_KEY, count,
                     "document_key_document_id = ? AND document_key_user_id = ?",
                     [first_document, holder],
                     {"document_key_document_id": "document_key_document_id + i",
                      "document_key_document_name": "(SELECT document_name FROM vorn_document "
                                                    "WHERE document_id = "
                                                    "document_key_document_id + i)"})
        return first_document, first_document + count - 1

    def folders(self, user: int, parent: int, count: int) -> Tuple[int, int]:
        """count folders of user in parent, named "Folder 1" and on, ids consecutive."""
        first = self.folder(user, "Folder 1", parent)
        self._copies(storage.FOLDER, count, "folder_id = ?", [first],
                     {"folder_id": "folder_id + i", "folder_name": "'Folder ' || (i + 1)"})
        return first, first + count - 1

    def folder_keys(self, owner: int, holder: int, first_folder: int,
                    count: int) -> Tuple[int, int]:
        """Keys for holder to owner's folders first_folder and the count - 1 after it (which
        must exist); the first and last folder ids."""
        name = self._owned(owner, storage.FOLDER, "folder", first_folder, count)
        self.folder_key(owner, first_folder, name, holder)
        self._copies(storage.FOLDER_KEY, count,
                     "folder_key_folder_id = ? AND folder_key_user_id = ?", [first_folder, holder],
                     {"folder_key_folder_id": "folder_key_folder_id + i",
                      "folder_key_folder_name": "(SELECT folder_name FROM vorn_folder "
                                                "WHERE folder_id = folder_key_folder_id + i)"})
        return first_folder, first_folder + count - 1

    def document_holders(self, owner: int, document_id: int, first_holder: int,
                         count: int) -> Tuple[int, int]:
        """Keys to owner's document for the users first_holder and the count - 1 after it
        (which must exist); the first and last holder ids."""
        return self._holders(owner, storage.DOCUMENT, storage.DOCUMENT_KEY, self.document_key,
                             document_id, first_holder, count)

    def folder_holders(self, owner: int, folder_id: int, first_holder: int,
                       count: int) -> Tuple[int, int]:
        """Keys to owner's folder for the users first_holder and the count - 1 after it
        (which must exist); the first and last holder ids."""
        return self._holders(owner, storage.FOLDER, storage.FOLDER_KEY, self.folder_key,
                             folder_id, first_holder, count)

    def _holders(self, owner: int, table: storage.Table, key_table: storage.Table,
                 grant: Any, record_id: int, first_holder: int, count: int) -> Tuple[int, int]:
        """Keys of key_table to owner's record of table for count users from first_holder:
        the first granted as a client grants it, the others copies of it."""
        kind = table.name[len("vorn_"):]
        name = self._owned(owner, table, kind, record_id, 1)
        self._users_exist(first_holder, count)
        grant(owner, record_id, name, first_holder)
        where = "%s_key_%s_id = ? AND %s_key_user_id = ?" % (kind, kind, kind)
        self._copies(key_table, count, where, [record_id, first_holder],
                     {"%s_key_user_id" % kind: "%s_key_user_id + i" % kind})
        return first_holder, first_holder + count - 1

    def home_group_users(self, group: int, count: int) -> Tuple[int, int]:
        """count users without a password in the home group group (which must exist), named
        as users() names them with the last name "Member<group>"; the first and last ids."""
        with self.store.transaction() as db:
            if storage.fetch_one(db, storage.GROUP, group_id=group) is None:
                raise SeedError("no such group")
        first, last = self.users(count, "Member%d" % group)
        with self.store.transaction() as db:
            db.execute("UPDATE vorn_user SET user_group_id = ? WHERE user_id BETWEEN ? AND ?",
                       (group, first, last))
        return first, last

    def user_group_of(self, owner: int, first_user: int, count: int) -> Tuple[int, int]:
        """A user group of owner named "Bench group <first_user>" whose members are the users
        first_user and the count - 1 after it (which must exist); the group id, twice."""
        self._users_exist(first_user, count)
        group_id = self.user_group(owner, "Bench group %d" % first_user, [first_user])
        self._copies(storage.USER_GROUP_USER, count,
                     "user_group_user_user_group_group_id = ? AND user_group_user_user_id = ?",
                     [group_id, first_user],
                     {"user_group_user_user_id": "user_group_user_user_id + i"})
        return group_id, group_id

    def deleted_documents(self, user: int, folder: int, count: int) -> Tuple[int, int]:
        """count documents of user in folder, named as documents() names them, deleted at
        once: each current row goes into the history, ended now; the first and last ids."""
        first, last = self.documents(user, folder, count)
        moment = self.store.now()
        columns = ", ".join(storage.quote(c) for c in storage.DOCUMENT.field_names()
                            if c != "sys_end")
        with self.store.transaction() as db:
            db.execute("INSERT INTO vorn_document_history (%s, sys_end) SELECT %s, ? "
                       "FROM vorn_document WHERE document_id BETWEEN ? AND ?"
                       % (columns, columns), (moment, first, last))
            db.execute("DELETE FROM vorn_document WHERE document_id BETWEEN ? AND ?", (first, last))
        return first, last

    def revisions(self, user: int, document_id: int, count: int) -> Tuple[int, int]:
        """count past revisions of user's document, as count saves would leave them: copies
        of its current row named "Revision 1" and on, each modified when it started and
        ended when the next began, the current row starting when the last ended; the
        document id, twice."""
        self._owned(user, storage.DOCUMENT, "document", document_id, 1)
        moments = [self.store.now() for _ in range(count + 1)]
        changed = ("sys_start", "sys_end", "document_name", "document_modification_date")
        kept = [c for c in storage.DOCUMENT.field_names() if c not in changed]
        names = ", ".join(storage.quote(c) for c in kept + list(changed))
        values = ", ".join([storage.quote(c) for c in kept] + ["?"] * len(changed))
        with self.store.transaction() as db:
            db.executemany("INSERT INTO vorn_document_history (%s) SELECT %s FROM vorn_document "
                           "WHERE document_id = ?" % (names, values),
                           [(moments[i], moments[i + 1], "Revision %d" % (i + 1), moments[i],
                             document_id) for i in range(count)])
            db.execute("UPDATE vorn_document SET sys_start = ?, document_modification_date = ? "
                       "WHERE document_id = ?", (moments[-1], moments[-1], document_id))
        return document_id, document_id

    def attachments(self, author: int, recipient: int, first_document: int,
                    count: int) -> Tuple[int, int]:
        """A message from author to recipient (TO), "Attachments", with author's documents
        first_document and the count - 1 after it (which must exist) attached; the message
        id, twice."""
        self._owned(author, storage.DOCUMENT, "document", first_document, count)
        message_id = self.message(author, "Attachments", "<p>Attachments</p>", to=(recipient,),
                                  attachments=(first_document,))
        self._copies(storage.MESSAGE_DOCUMENT, count,
                     "message_document_message_id = ? AND message_document_document_id = ?",
                     [message_id, first_document],
                     {"message_document_document_id": "message_document_document_id + i",
                      "message_document_document_name": "(SELECT document_name FROM vorn_document "
                                                        "WHERE document_id = "
                                                        "message_document_document_id + i)"})
        return message_id, message_id

    def recipients(self, author: int, first_user: int, count: int) -> Tuple[int, int]:
        """A message of author, "Recipients", to the users first_user and the count - 1 after
        it (which must exist, none of them author); the message id, twice."""
        self._users_exist(first_user, count)
        if first_user <= author < first_user + count:
            raise SeedError("the author would receive the message")
        message_id = self.message(author, "Recipients", "<p>Recipients</p>", to=(first_user,))
        self._copies(storage.MESSAGE_USER, count,
                     "message_user_message_id = ? AND message_user_user_id = ?",
                     [message_id, first_user],
                     {"message_user_user_id": "message_user_user_id + i"})
        return message_id, message_id

    def _owned(self, owner: int, table: storage.Table, kind: str, first: int,
               count: int) -> str:
        """The name of the first of count consecutive records of kind that owner must all
        own."""
        with self.store.transaction() as db:
            found = db.execute("SELECT COUNT(*) FROM %s WHERE %s_user_id = ? "
                               "AND %s_id BETWEEN ? AND ?"
                               % (storage.quote(table.name), kind, kind),
                               (owner, first, first + count - 1)).fetchone()[0]
            name = db.execute("SELECT %s_name FROM %s WHERE %s_id = ?"
                              % (kind, storage.quote(table.name), kind), (first,)).fetchone()
        if found != count:
            raise SeedError("the owner has not all of these %ss" % kind)
        return name[0]

    def _users_exist(self, first: int, count: int) -> None:
        with self.store.transaction() as db:
            found = db.execute("SELECT COUNT(*) FROM vorn_user WHERE user_id BETWEEN ? AND ?",
                               (first, first + count - 1)).fetchone()[0]
        if found != count:
            raise SeedError("not all of these users exist")

    def delete_document(self, user: int, document_id: int) -> None:
        req = request("DeleteDocumentRequest")
        req.document.document_id = document_id
        self.call(user, Opcode.DeleteDocument, req)

    def document_key(self, owner: int, document_id: int, document_name: str, holder: int,
                     permissions: int = 0xFFF, expiration: str = OPEN_END,
                     revision: str = OPEN_END, passcode_verifier: str = "") -> None:
        req = request("InsertDocumentKeyRequest")
        key = req.document_key
        key.document_key_document_id = document_id
        key.document_key_document_name = document_name
        key.document_key_user_id = holder
        key.document_key_document_revision = revision
        key_descriptor(key.document_key_security_descriptor, permissions, expiration,
                       passcode_verifier)
        self.call(owner, Opcode.InsertDocumentKey, req)

    def folder_key(self, owner: int, folder_id: int, folder_name: str, holder: int,
                   permissions: int = 0x41, expiration: str = OPEN_END) -> None:
        req = request("InsertFolderKeyRequest")
        key = req.folder_key
        key.folder_key_folder_id = folder_id
        key.folder_key_folder_name = folder_name
        key.folder_key_user_id = holder
        key_descriptor(key.folder_key_security_descriptor, permissions, expiration)
        self.call(owner, Opcode.InsertFolderKey, req)

    # Messages ------------------------------------------------------------------------------

    def message_folder(self, user: int, name: str) -> int:
        req = request("InsertMessageFolderRequest")
        folder = req.message_folder
        folder.message_folder_user_id = user
        folder.message_folder_parent_id = 0
        folder.message_folder_name = name
        descriptor = folder.message_folder_security_descriptor
        descriptor.active = 1
        descriptor.active_from = descriptor.active_to = "00:00:00"
        descriptor.audits = 0
        descriptor.password = ""
        descriptor.permissions = 0
        descriptor.session_duration = 0
        descriptor.expiration_date = OPEN_END
        descriptor.expiration_action = 0
        return self.answer(user, Opcode.InsertMessageFolder, req).message_folder.message_folder_id

    def message(self, user: int, subject: str, body: str = "", to: Iterable[int] = (),
                cc: Iterable[int] = (), bcc: Iterable[int] = (), parent: int = 0,
                relation: int = 0, folder: int = 0, permissions: int = MESSAGE_PERMISSIONS,
                attachments: Iterable[int] = ()) -> int:
        req = request("InsertMessageRequest")
        message = req.message
        message.message_user_id = user
        message.message_message_folder_id = folder
        message.message_parent_id = parent
        message.message_parent_relation = relation
        message.message_subject = subject
        message.message_body = body
        message.message_body_format = 0
        descriptor = message.message_security_descriptor
        descriptor.active = 1
        descriptor.active_from = descriptor.active_to = "00:00:00"
        descriptor.audits = 0
        descriptor.password = ""
        descriptor.permissions = permissions
        descriptor.session_duration = 0
        descriptor.expiration_date = OPEN_END
        descriptor.expiration_action = 0
        for field, users in ((TO, to), (CC, cc), (BCC, bcc)):
            for recipient in users:
                row = req.message_user.add()
                row.message_user_user_id = recipient
                row.message_user_message_folder_id = 0
                row.message_user_field = field
        for document_id in attachments:
            req.message_document.add().message_document_document_id = document_id
        return self.answer(user, Opcode.InsertMessage, req).message.message_id

    def received_messages(self, author: int, recipient: int, count: int,
                          body_bytes: int = 0) -> Tuple[int, int]:
        """count messages from author to recipient (TO), subjects "Message 1" and on, each body
        "<p>Message N</p>" padded to body_bytes bytes when that is longer; ids consecutive,
        the first and last message ids. The first goes through the operation a client uses,
        the others are copies of its message and recipient rows."""
        if author == recipient:
            raise SeedError("the author would receive the messages")

        def body(number: int) -> str:
            text = "<p>Message %d</p>" % number
            if body_bytes <= len(text):
                return text
            return text + "\n" + "x" * (body_bytes - len(text) - 1)

        def padded(text: str) -> str:
            """body() in SQL, of the text that expression gives."""
            return ("CASE WHEN length({t}) >= {n} THEN {t} ELSE {t} || char(10) || "
                    "substr(replace(hex(zeroblob({n})), '0', 'x'), 1, {n} - length({t}) - 1) END"
                    .format(t=text, n=int(body_bytes)))

        first = self.message(author, "Message 1", body(1), to=(recipient,))
        self._copies(storage.MESSAGE, count, "message_id = ?", [first],
                     {"message_id": "message_id + i", "message_subject": "'Message ' || (i + 1)",
                      "message_body": padded("'<p>Message ' || (i + 1) || '</p>'")})
        self._copies(storage.MESSAGE_USER, count,
                     "message_user_message_id = ? AND message_user_user_id = ?", [first, recipient],
                     {"message_user_message_id": "message_user_message_id + i"})
        return first, first + count - 1

    def file_received(self, user: int, message_id: int, folder: int) -> None:
        """A recipient files a received message into one of their message folders."""
        req = request("UpdateMessageUserRequest")
        row = req.message_user
        row.message_user_message_id = message_id
        row.message_user_user_id = user
        row.message_user_message_folder_id = folder
        self.call(user, Opcode.UpdateMessageUser, req)

    # User groups and the dictionary ----------------------------------------------------------

    def user_group(self, owner: int, name: str, members: Iterable[int] = (),
                   description: str = "") -> int:
        req = request("InsertUserGroupRequest")
        req.user_group.user_group_user_id = owner
        req.user_group.user_group_name = name
        req.user_group.user_group_description = description
        group_id = self.answer(owner, Opcode.InsertUserGroup, req).user_group.user_group_group_id
        if members:
            update = request("UpdateUserGroupRequest")
            update.user_group.user_group_group_id = group_id
            update.user_group.user_group_name = name
            update.insert_user_id.extend(members)
            self.call(owner, Opcode.UpdateUserGroup, update)
        return group_id

    def word(self, user: int, word: str) -> None:
        req = request("InsertDictionaryRequest")
        req.dictionary.dictionary_user_id = user
        req.dictionary.dictionary_word = word
        req.dictionary.dictionary_access = 0
        self.call(user, Opcode.InsertDictionary, req)
