"""Inserts, updates and deletes of the records the client sends, with their access checks.

Each operation runs in one transaction on behalf of the session's user and either does
all it should or, by raising diag.Refusal, nothing.  A user changes only what is theirs:
their own documents, folders, messages, message folders, user groups and dictionary; the
keys they granted (the keys on their documents and folders); the recipient rows of their
own messages, and their own recipient rows; and their own password.  The holder of a
document key may only change the key's properties (the "not yet opened" bit).

The server fills what the client leaves to it: new ids, creation and modification dates,
periods, and bit 0 ("not yet opened") of the properties of new keys, messages and
recipient rows.  An update changes only the fields present in the record (an embedded
security descriptor attribute by attribute); the identity, owner and server-filled fields
of a record are never taken from an update.  Updating or deleting a document or a message
keeps its replaced row in the history table.
"""

import re

from google.protobuf.descriptor import FieldDescriptor

from . import diag, storage
from .codes import Ercode
from .diag import Refusal, refuse
from .storage import (DICTIONARY, DOCUMENT, DOCUMENT_HISTORY, DOCUMENT_KEY, DOCUMENT_WEBPAGE,
                      FOLDER, FOLDER_KEY, MESSAGE, MESSAGE_DOCUMENT, MESSAGE_FOLDER,
                      MESSAGE_USER, USER, USER_GROUP, USER_GROUP_USER)
from .timetext import EARLIEST, OPEN_END, TimeTextError, normalize

NOT_OPENED = 0x1
ACTIVE_BIT = 0x1                # bit 0 of a descriptor's active word
DOCUMENT_UPDATE_BIT = 1 << 1    # the document permission "update"
_VERIFIER = re.compile(r"[0-9A-F]{64}")

# Fields an update never takes from the client: identities, owners, server-filled values
# and the message chain caches, which are the client's own rendering and are not stored.
_FIXED = {
    DOCUMENT.name: {"document_id", "document_user_id", "document_creation_date",
                    "document_modification_date", "sys_start", "sys_end"},
    DOCUMENT_KEY.name: {"document_key_document_id", "document_key_user_id",
                        "document_key_creation_date"},
    DOCUMENT_WEBPAGE.name: {"document_webpage_document_id", "document_webpage_url"},
    FOLDER.name: {"folder_id", "folder_user_id"},
    FOLDER_KEY.name: {"folder_key_folder_id", "folder_key_user_id", "folder_key_creation_date"},
    MESSAGE.name: {"message_id", "message_user_id", "message_parent_id",
                   "message_parent_relation", "message_creation_date",
                   "message_modification_date", "sys_start", "sys_end",
                   "message_chain_cache", "message_parent_chain_cache"},
    MESSAGE_FOLDER.name: {"message_folder_id", "message_folder_user_id",
                          "message_folder_creation_date"},
    USER_GROUP.name: {"user_group_group_id", "user_group_user_id", "user_group_creation_date"},
}


def changes(table, old, new, fixed=None, only=None):
    """{column: stored value} of the fields present in new, except the fixed ones (or only
    those in only); an embedded descriptor is merged attribute by attribute into old's."""
    fixed = _FIXED.get(table.name, set()) if fixed is None else fixed
    out = {}
    for field, value in new.ListFields():
        if field.name in fixed or (only is not None and field.name not in only):
            continue
        if field.type == FieldDescriptor.TYPE_MESSAGE:
            merged = storage.message_to_dict(getattr(old, field.name))
            merged.update(storage.message_to_dict(value))
            out[field.name] = storage.descriptor_json(merged)
        else:
            out[field.name] = value
    return out


def _copy(table, source, fixed):
    """A new record with the fields of source that are not fixed."""
    record = table.cls()
    for field, value in source.ListFields():
        if field.name in fixed:
            continue
        if field.type == FieldDescriptor.TYPE_MESSAGE:
            getattr(record, field.name).CopyFrom(value)
        else:
            setattr(record, field.name, value)
    return record


class DataLayer:
    """The write operations, each (user id, request, reply or None) -> None."""

    def __init__(self, store):
        self.store = store

    # Look-ups that refuse ------------------------------------------------------------------

    @staticmethod
    def _own_document(db, user, document_id, ercode=Ercode.ServiceBadDocumentIdEr):
        document = storage.fetch_one(db, DOCUMENT, document_id=document_id) \
            if document_id else None
        if document is None or document.document_user_id != user:
            raise refuse(ercode)
        return document

    def _updatable_document(self, db, user, document_id):
        """The document and the fields the user may change in it: all of them for its owner;
        the body for a holder of a usable key that grants the update permission on the
        current version."""
        document = storage.fetch_one(db, DOCUMENT, document_id=document_id) \
            if document_id else None
        if document is not None and document.document_user_id == user:
            return document, None
        key = storage.fetch_one(db, DOCUMENT_KEY, document_key_document_id=document_id,
                                document_key_user_id=user) if document is not None else None
        if key is None or not self._grants_update(key):
            raise refuse(Ercode.ServiceBadDocumentIdEr)
        return document, {"document_body"}

    def _grants_update(self, key):
        descriptor = key.document_key_security_descriptor
        return (descriptor.active & ACTIVE_BIT != 0
                and descriptor.permissions & DOCUMENT_UPDATE_BIT != 0
                and descriptor.expiration_date > self.store.now()
                and key.document_key_document_revision in ("", OPEN_END))

    @staticmethod
    def _own_folder(db, user, folder_id, ercode=Ercode.ServiceBadFolderIdEr):
        """0 is the user's home folder; any other id must be a folder of the user's."""
        if not folder_id:
            return None
        folder = storage.fetch_one(db, FOLDER, folder_id=folder_id)
        if folder is None or folder.folder_user_id != user:
            raise refuse(ercode)
        return folder

    @staticmethod
    def _own_message(db, user, message_id, ercode=Ercode.ServiceBadMessageIdEr):
        message = storage.fetch_one(db, MESSAGE, message_id=message_id) if message_id else None
        if message is None or message.message_user_id != user:
            raise refuse(ercode)
        return message

    @staticmethod
    def _own_message_folder(db, user, folder_id, ercode=Ercode.ServiceBadMessageFolderIdEr):
        if not folder_id:
            return None
        folder = storage.fetch_one(db, MESSAGE_FOLDER, message_folder_id=folder_id)
        if folder is None or folder.message_folder_user_id != user:
            raise refuse(ercode)
        return folder

    @staticmethod
    def _user(db, user_id, ercode=Ercode.ServiceBadUserIdEr):
        found = storage.fetch_one(db, USER, user_id=user_id) if user_id else None
        if found is None:
            raise refuse(ercode)
        return found

    @staticmethod
    def _owner_field(record, field, user, ercode=Ercode.ServiceBadUserIdEr):
        """A record the user creates belongs to the user: a different owner is refused."""
        if record.HasField(field) and getattr(record, field) != user:
            raise refuse(ercode)
        setattr(record, field, user)

    @staticmethod
    def _not_below(db, table, id_column, parent_column, moved, new_parent, ercode):
        """Refuse a move of `moved` under itself or under one of its descendants."""
        seen = set()
        current = new_parent
        while current:
            if current == moved or current in seen:
                raise refuse(ercode)
            seen.add(current)
            row = db.execute("SELECT %s FROM %s WHERE %s = ?" % (
                storage.quote(parent_column), storage.quote(table.name),
                storage.quote(id_column)), (current,)).fetchone()
            current = row[0] if row else 0

    @staticmethod
    def _insert(db, table, record):
        try:
            storage.insert_row(db, table, record)
        except storage.DuplicateError:
            raise Refusal(Ercode.DatabaseEr, diag.DUPLICATE, "the row exists already") from None
        return record

    # Personal dictionary -------------------------------------------------------------------

    def insert_dictionary(self, user, request, _reply):
        entry = DICTIONARY.cls()
        entry.CopyFrom(request.dictionary)
        self._owner_field(entry, "dictionary_user_id", user)
        if not entry.dictionary_word:
            return  # an entry without a word keeps nothing
        with self.store.transaction() as db:
            if not storage.count(db, DICTIONARY, dictionary_user_id=user,
                                 dictionary_word=entry.dictionary_word):
                storage.insert_row(db, DICTIONARY, entry)

    # Documents -----------------------------------------------------------------------------

    def insert_document(self, user, request, reply):
        sent = request.document
        with self.store.transaction() as db:
            now = self.store.now()
            if sent.HasField("document_user_id") and sent.document_user_id != user:
                raise refuse(Ercode.ServiceBadUserIdEr)
            if not sent.document_name.strip():
                raise refuse(Ercode.ServiceBadNameEr)
            self._own_folder(db, user, sent.document_folder_id)
            if not sent.HasField("document_id"):
                document = _copy(DOCUMENT, sent, _FIXED[DOCUMENT.name])
                document.document_creation_date = now
                document.document_modification_date = EARLIEST
            elif sent.HasField("sys_end"):
                document = self._restored(db, user, sent, now)
            else:
                source = self._own_document(db, user, sent.document_id)
                document = _copy(DOCUMENT, source, _FIXED[DOCUMENT.name])
                for name in ("document_name", "document_description"):
                    if sent.HasField(name):
                        setattr(document, name, getattr(sent, name))
                document.document_creation_date = now
                document.document_modification_date = EARLIEST
            document.document_user_id = user
            document.document_folder_id = sent.document_folder_id
            document.sys_start = now
            document.sys_end = OPEN_END
            self._insert(db, DOCUMENT, document)
        reply.document.CopyFrom(document)

    def _restored(self, db, user, sent, now):
        """A deleted document back from the past row that ended at sent.sys_end."""
        if storage.count(db, DOCUMENT, document_id=sent.document_id):
            raise refuse(Ercode.ServiceBadDocumentIdEr)
        try:
            ended = normalize(sent.sys_end)
        except TimeTextError:
            raise refuse(Ercode.ServiceBadDocumentSysEndEr) from None
        past = storage.fetch_one(db, DOCUMENT_HISTORY, document_id=sent.document_id,
                                 sys_end=ended)
        if past is None or past.document_user_id != user:
            raise refuse(Ercode.ServiceBadDocumentSysEndEr)
        document = _copy(DOCUMENT, past, {"sys_start", "sys_end"})
        document.document_name = sent.document_name
        if sent.HasField("document_description"):
            document.document_description = sent.document_description
        document.document_modification_date = now
        return document

    def update_document(self, user, request, reply):
        reply.document_modification_date = self._update_revision(
            user, DOCUMENT, request.document, "document", own=self._updatable_document,
            name_field="document_name", bad_name=Ercode.ServiceBadNameEr,
            container_field="document_folder_id", own_container=self._own_folder)

    def _update_revision(self, user, table, sent, prefix, *, own, name_field, bad_name,
                         container_field, own_container):
        """Changes the fields the client sent, keeping the old revision in history; returns
        the new modification date."""
        key = prefix + "_id"
        with self.store.transaction() as db:
            old, only = own(db, user, getattr(sent, key))
            values = changes(table, old, sent, only=only)
            if name_field in values and not values[name_field].strip():
                raise refuse(bad_name)
            if container_field in values:
                own_container(db, user, values[container_field])
            now = self.store.now()
            storage.close_period(db, table, {key: getattr(old, key)}, now)
            values.update({prefix + "_modification_date": now, "sys_start": now})
            storage.update_row(db, table, {key: getattr(old, key)}, values)
        return now

    def delete_document(self, user, request, _reply):
        """The document leaves its history behind; its keys and web pages go with it."""
        with self.store.transaction() as db:
            old = self._own_document(db, user, request.document.document_id)
            storage.close_period(db, DOCUMENT, {"document_id": old.document_id},
                                 self.store.now())
            storage.delete_rows(db, DOCUMENT_KEY, document_key_document_id=old.document_id)
            storage.delete_rows(db, DOCUMENT_WEBPAGE,
                                document_webpage_document_id=old.document_id)
            storage.delete_rows(db, DOCUMENT, document_id=old.document_id)

    # Document keys -------------------------------------------------------------------------

    def insert_document_key(self, user, request, _reply):
        sent = request.document_key
        with self.store.transaction() as db:
            self._own_document(db, user, sent.document_key_document_id)
            self._user(db, sent.document_key_user_id)
            key = _copy(DOCUMENT_KEY, sent, {"document_key_creation_date"})
            key.document_key_properties = sent.document_key_properties | NOT_OPENED
            key.document_key_creation_date = self.store.now()
            self._insert(db, DOCUMENT_KEY, key)

    def _document_key(self, db, user, sent):
        """The stored key and whether the user granted it (else the user holds it)."""
        key = storage.fetch_one(db, DOCUMENT_KEY,
                                document_key_document_id=sent.document_key_document_id,
                                document_key_user_id=sent.document_key_user_id) \
            if sent.document_key_document_id and sent.document_key_user_id else None
        if key is None:
            raise refuse(Ercode.ServiceBadDocumentKeyIdEr)
        document = storage.fetch_one(db, DOCUMENT, document_id=key.document_key_document_id)
        if document is not None and document.document_user_id == user:
            return key, True
        if key.document_key_user_id == user:
            return key, False
        raise refuse(Ercode.ServiceBadDocumentKeyIdEr)

    def update_document_key(self, user, request, _reply):
        sent = request.document_key
        with self.store.transaction() as db:
            key, granted = self._document_key(db, user, sent)
            values = changes(DOCUMENT_KEY, key, sent,
                             only=None if granted else {"document_key_properties"})
            storage.update_row(db, DOCUMENT_KEY, {
                "document_key_document_id": key.document_key_document_id,
                "document_key_user_id": key.document_key_user_id}, values)

    def delete_document_key(self, user, request, _reply):
        with self.store.transaction() as db:
            key, granted = self._document_key(db, user, request.document_key)
            if not granted:
                raise refuse(Ercode.ServiceBadDocumentKeyIdEr)
            storage.delete_rows(db, DOCUMENT_KEY,
                                document_key_document_id=key.document_key_document_id,
                                document_key_user_id=key.document_key_user_id)

    # Document web pages --------------------------------------------------------------------

    def insert_document_webpage(self, user, request, _reply):
        sent = request.document_webpage
        with self.store.transaction() as db:
            self._updatable_document(db, user, sent.document_webpage_document_id)
            if not sent.document_webpage_url:
                raise refuse(Ercode.ServiceBadNameEr)
            self._insert(db, DOCUMENT_WEBPAGE, _copy(DOCUMENT_WEBPAGE, sent, set()))

    def _webpage(self, db, user, sent):
        self._updatable_document(db, user, sent.document_webpage_document_id)
        page = storage.fetch_one(db, DOCUMENT_WEBPAGE,
                                 document_webpage_document_id=sent.document_webpage_document_id,
                                 document_webpage_url=sent.document_webpage_url)
        if page is None:
            raise refuse(Ercode.ServiceNoDataFoundEr)
        return page

    def update_document_webpage(self, user, request, _reply):
        sent = request.document_webpage
        with self.store.transaction() as db:
            page = self._webpage(db, user, sent)
            storage.update_row(db, DOCUMENT_WEBPAGE, {
                "document_webpage_document_id": page.document_webpage_document_id,
                "document_webpage_url": page.document_webpage_url},
                changes(DOCUMENT_WEBPAGE, page, sent))

    def delete_document_webpage(self, user, request, _reply):
        sent = request.document_webpage
        with self.store.transaction() as db:
            page = self._webpage(db, user, sent)
            storage.delete_rows(db, DOCUMENT_WEBPAGE,
                                document_webpage_document_id=page.document_webpage_document_id,
                                document_webpage_url=page.document_webpage_url)

    # Folders -------------------------------------------------------------------------------

    def insert_folder(self, user, request, reply):
        sent = request.folder
        with self.store.transaction() as db:
            folder = _copy(FOLDER, sent, {"folder_id"})
            self._owner_field(folder, "folder_user_id", user)
            if not folder.folder_name.strip():
                raise refuse(Ercode.ServiceBadNameEr)
            self._own_folder(db, user, folder.folder_parent_id)
            folder.folder_parent_id = sent.folder_parent_id  # 0, the home folder, when unset
            self._insert(db, FOLDER, folder)
        reply.folder.CopyFrom(folder)

    def update_folder(self, user, request, _reply):
        sent = request.folder
        with self.store.transaction() as db:
            old = self._own_folder(db, user, sent.folder_id)
            if old is None:
                raise refuse(Ercode.ServiceBadFolderIdEr)
            values = changes(FOLDER, old, sent)
            if "folder_name" in values and not values["folder_name"].strip():
                raise refuse(Ercode.ServiceBadNameEr)
            if "folder_parent_id" in values:
                self._own_folder(db, user, values["folder_parent_id"])
                self._not_below(db, FOLDER, "folder_id", "folder_parent_id", old.folder_id,
                                values["folder_parent_id"], Ercode.ServiceBadFolderIdEr)
            storage.update_row(db, FOLDER, {"folder_id": old.folder_id}, values)

    def delete_folder(self, user, request, _reply):
        """Refused while sub-folders or documents are in it; its keys go with it."""
        with self.store.transaction() as db:
            old = self._own_folder(db, user, request.folder.folder_id)
            if old is None:
                raise refuse(Ercode.ServiceBadFolderIdEr)
            if storage.count(db, FOLDER, folder_parent_id=old.folder_id) or \
                    storage.count(db, DOCUMENT, document_folder_id=old.folder_id):
                raise Refusal(Ercode.DatabaseEr, diag.REFERENCED, "the folder is not empty")
            storage.delete_rows(db, FOLDER_KEY, folder_key_folder_id=old.folder_id)
            storage.delete_rows(db, FOLDER, folder_id=old.folder_id)

    # Folder keys ---------------------------------------------------------------------------

    def insert_folder_key(self, user, request, _reply):
        sent = request.folder_key
        with self.store.transaction() as db:
            if self._own_folder(db, user, sent.folder_key_folder_id) is None:
                raise refuse(Ercode.ServiceBadFolderIdEr)
            self._user(db, sent.folder_key_user_id)
            key = _copy(FOLDER_KEY, sent, {"folder_key_creation_date"})
            key.folder_key_properties = sent.folder_key_properties | NOT_OPENED
            key.folder_key_creation_date = self.store.now()
            self._insert(db, FOLDER_KEY, key)

    def _granted_folder_key(self, db, user, sent):
        folder = storage.fetch_one(db, FOLDER, folder_id=sent.folder_key_folder_id) \
            if sent.folder_key_folder_id else None
        key = storage.fetch_one(db, FOLDER_KEY, folder_key_folder_id=sent.folder_key_folder_id,
                                folder_key_user_id=sent.folder_key_user_id) \
            if folder is not None and folder.folder_user_id == user else None
        if key is None:
            raise refuse(Ercode.ServiceBadFolderKeyIdEr)
        return key

    def update_folder_key(self, user, request, _reply):
        sent = request.folder_key
        with self.store.transaction() as db:
            key = self._granted_folder_key(db, user, sent)
            storage.update_row(db, FOLDER_KEY, {
                "folder_key_folder_id": key.folder_key_folder_id,
                "folder_key_user_id": key.folder_key_user_id}, changes(FOLDER_KEY, key, sent))

    def delete_folder_key(self, user, request, _reply):
        with self.store.transaction() as db:
            key = self._granted_folder_key(db, user, request.folder_key)
            storage.delete_rows(db, FOLDER_KEY, folder_key_folder_id=key.folder_key_folder_id,
                                folder_key_user_id=key.folder_key_user_id)

    # Messages ------------------------------------------------------------------------------

    def _recipient_row(self, db, message_id, sent, now):
        recipient = self._user(db, sent.message_user_user_id,
                               Ercode.ServiceBadMessageUserUserIdEr)
        row = MESSAGE_USER.cls()
        row.message_user_message_id = message_id
        row.message_user_user_id = recipient.user_id
        for name in ("last_name", "first_name", "middle_name"):
            if recipient.HasField("user_" + name):
                setattr(row, "message_user_user_" + name, getattr(recipient, "user_" + name))
        # A recipient files the message into a folder of their own; it starts in none.
        row.message_user_message_folder_id = 0
        row.message_user_field = sent.message_user_field  # TO when not given
        row.message_user_properties = NOT_OPENED
        row.message_user_creation_date = now
        return row

    def _attachment_row(self, db, user, message_id, document_id, now):
        document = self._own_document(db, user, document_id,
                                      Ercode.ServiceBadMessageDocumentDocumentIdEr)
        row = MESSAGE_DOCUMENT.cls()
        row.message_document_message_id = message_id
        row.message_document_document_id = document.document_id
        row.message_document_creation_date = now
        row.message_document_document_name = document.document_name
        return row

    def insert_message(self, user, request, reply):
        sent = request.message
        with self.store.transaction() as db:
            now = self.store.now()
            message = _copy(MESSAGE, sent, _FIXED[MESSAGE.name] - {
                "message_user_id", "message_parent_id", "message_parent_relation"})
            self._owner_field(message, "message_user_id", user,
                              Ercode.ServiceBadMessageUserIdEr)
            if not message.message_subject.strip():
                raise refuse(Ercode.ServiceBadMessageSubjectEr)
            self._own_message_folder(db, user, message.message_message_folder_id)
            if message.message_parent_id:
                self._visible_message(db, user, message.message_parent_id)
            # Listings compare both with 0: a message without them is in no folder, no chain.
            message.message_message_folder_id = sent.message_message_folder_id
            message.message_parent_id = sent.message_parent_id
            message.message_properties = sent.message_properties | NOT_OPENED
            message.message_creation_date = now
            message.message_modification_date = EARLIEST
            message.sys_start = now
            message.sys_end = OPEN_END
            self._insert(db, MESSAGE, message)
            for sent_row in request.message_user:
                if storage.count(db, MESSAGE_USER, message_user_message_id=message.message_id,
                                 message_user_user_id=sent_row.message_user_user_id):
                    continue  # the same user twice (a reply to all may list one so)
                row = self._recipient_row(db, message.message_id, sent_row, now)
                storage.insert_row(db, MESSAGE_USER, row)
                reply.message_user.add().CopyFrom(row)
            for sent_row in request.message_document:
                document_id = sent_row.message_document_document_id
                if storage.count(db, MESSAGE_DOCUMENT,
                                 message_document_message_id=message.message_id,
                                 message_document_document_id=document_id):
                    continue
                row = self._attachment_row(db, user, message.message_id, document_id, now)
                storage.insert_row(db, MESSAGE_DOCUMENT, row)
                reply.message_document.add().CopyFrom(row)
        reply.message.CopyFrom(message)

    @staticmethod
    def _visible_message(db, user, message_id):
        """A message the user wrote or received (a reply's parent)."""
        message = storage.fetch_one(db, MESSAGE, message_id=message_id)
        if message is None or (message.message_user_id != user and not storage.count(
                db, MESSAGE_USER, message_user_message_id=message_id,
                message_user_user_id=user)):
            raise refuse(Ercode.ServiceBadMessageIdEr)
        return message

    def update_message(self, user, request, reply):
        reply.message_modification_date = self._update_revision(
            user, MESSAGE, request.message, "message",
            own=lambda db, author, message_id: (self._own_message(db, author, message_id), None),
            name_field="message_subject", bad_name=Ercode.ServiceBadMessageSubjectEr,
            container_field="message_message_folder_id", own_container=self._own_message_folder)

    def delete_message(self, user, request, _reply):
        """Refused while a message answers it; its recipient and attachment rows go with it."""
        with self.store.transaction() as db:
            old = self._own_message(db, user, request.message.message_id)
            if storage.count(db, MESSAGE, message_parent_id=old.message_id):
                raise Refusal(Ercode.DatabaseEr, diag.REFERENCED,
                              "the message is part of a message chain")
            storage.close_period(db, MESSAGE, {"message_id": old.message_id}, self.store.now())
            storage.delete_rows(db, MESSAGE_USER, message_user_message_id=old.message_id)
            storage.delete_rows(db, MESSAGE_DOCUMENT, message_document_message_id=old.message_id)
            storage.delete_rows(db, MESSAGE, message_id=old.message_id)

    # Recipient rows ------------------------------------------------------------------------

    def insert_message_user(self, user, request, _reply):
        sent = request.message_user
        with self.store.transaction() as db:
            self._own_message(db, user, sent.message_user_message_id,
                              Ercode.ServiceBadMessageUserMessageIdEr)
            row = self._recipient_row(db, sent.message_user_message_id, sent, self.store.now())
            self._insert(db, MESSAGE_USER, row)

    def _recipient(self, db, sent):
        row = storage.fetch_one(db, MESSAGE_USER,
                                message_user_message_id=sent.message_user_message_id,
                                message_user_user_id=sent.message_user_user_id) \
            if sent.message_user_message_id and sent.message_user_user_id else None
        if row is None:
            raise refuse(Ercode.ServiceBadMessageUserMessageIdEr)
        return row

    def update_message_user(self, user, request, _reply):
        """A recipient files the message (folder) and marks it (properties) for themself."""
        sent = request.message_user
        with self.store.transaction() as db:
            if sent.message_user_user_id != user:
                raise refuse(Ercode.ServiceBadMessageUserUserIdEr)
            row = self._recipient(db, sent)
            values = changes(MESSAGE_USER, row, sent, fixed=set(), only={
                "message_user_message_folder_id", "message_user_properties"})
            if "message_user_message_folder_id" in values:
                self._own_message_folder(db, user, values["message_user_message_folder_id"])
            storage.update_row(db, MESSAGE_USER, {
                "message_user_message_id": row.message_user_message_id,
                "message_user_user_id": row.message_user_user_id}, values)

    def delete_message_user(self, user, request, _reply):
        """The recipient drops the message for themself, or the author drops a recipient."""
        sent = request.message_user
        with self.store.transaction() as db:
            row = self._recipient(db, sent)
            if row.message_user_user_id != user:
                self._own_message(db, user, row.message_user_message_id,
                                  Ercode.ServiceBadMessageUserUserIdEr)
            storage.delete_rows(db, MESSAGE_USER,
                                message_user_message_id=row.message_user_message_id,
                                message_user_user_id=row.message_user_user_id)

    # Attachment rows -----------------------------------------------------------------------

    def insert_message_document(self, user, request, _reply):
        sent = request.message_document
        with self.store.transaction() as db:
            self._own_message(db, user, sent.message_document_message_id,
                              Ercode.ServiceBadMessageDocumentMessageIdEr)
            row = self._attachment_row(db, user, sent.message_document_message_id,
                                       sent.message_document_document_id, self.store.now())
            self._insert(db, MESSAGE_DOCUMENT, row)

    def delete_message_document(self, user, request, _reply):
        sent = request.message_document
        with self.store.transaction() as db:
            self._own_message(db, user, sent.message_document_message_id,
                              Ercode.ServiceBadMessageDocumentMessageIdEr)
            if not storage.delete_rows(
                    db, MESSAGE_DOCUMENT,
                    message_document_message_id=sent.message_document_message_id,
                    message_document_document_id=sent.message_document_document_id):
                raise refuse(Ercode.ServiceBadMessageDocumentDocumentIdEr)

    # Message folders -----------------------------------------------------------------------

    def insert_message_folder(self, user, request, reply):
        sent = request.message_folder
        with self.store.transaction() as db:
            folder = _copy(MESSAGE_FOLDER, sent, {"message_folder_id",
                                                  "message_folder_creation_date"})
            self._owner_field(folder, "message_folder_user_id", user,
                              Ercode.ServiceBadMessageFolderUserIdEr)
            if not folder.message_folder_name.strip():
                raise refuse(Ercode.ServiceBadMessageFolderNameEr)
            self._own_message_folder(db, user, folder.message_folder_parent_id,
                                     Ercode.ServiceBadMessageFolderParentIdEr)
            folder.message_folder_parent_id = sent.message_folder_parent_id  # 0 when unset
            folder.message_folder_creation_date = self.store.now()
            self._insert(db, MESSAGE_FOLDER, folder)
        reply.message_folder.CopyFrom(folder)

    def update_message_folder(self, user, request, _reply):
        sent = request.message_folder
        with self.store.transaction() as db:
            old = self._own_message_folder(db, user, sent.message_folder_id)
            if old is None:
                raise refuse(Ercode.ServiceBadMessageFolderIdEr)
            values = changes(MESSAGE_FOLDER, old, sent)
            if "message_folder_name" in values and not values["message_folder_name"].strip():
                raise refuse(Ercode.ServiceBadMessageFolderNameEr)
            if "message_folder_parent_id" in values:
                parent = values["message_folder_parent_id"]
                self._own_message_folder(db, user, parent,
                                         Ercode.ServiceBadMessageFolderParentIdEr)
                self._not_below(db, MESSAGE_FOLDER, "message_folder_id",
                                "message_folder_parent_id", old.message_folder_id, parent,
                                Ercode.ServiceBadMessageFolderParentIdEr)
            storage.update_row(db, MESSAGE_FOLDER, {"message_folder_id": old.message_folder_id},
                               values)

    def delete_message_folder(self, user, request, _reply):
        """Refused while the user's messages, received or written, or folders are in it."""
        with self.store.transaction() as db:
            old = self._own_message_folder(db, user, request.message_folder.message_folder_id)
            if old is None:
                raise refuse(Ercode.ServiceBadMessageFolderIdEr)
            folder_id = old.message_folder_id
            if (storage.count(db, MESSAGE, message_user_id=user,
                              message_message_folder_id=folder_id)
                    or storage.count(db, MESSAGE_USER, message_user_user_id=user,
                                     message_user_message_folder_id=folder_id)
                    or storage.count(db, MESSAGE_FOLDER, message_folder_parent_id=folder_id)):
                raise Refusal(Ercode.DatabaseEr, diag.REFERENCED,
                              "the message folder is not empty")
            storage.delete_rows(db, MESSAGE_FOLDER, message_folder_id=folder_id)

    # User groups ---------------------------------------------------------------------------

    def insert_user_group(self, user, request, reply):
        sent = request.user_group
        with self.store.transaction() as db:
            group = _copy(USER_GROUP, sent, {"user_group_group_id", "user_group_creation_date"})
            self._owner_field(group, "user_group_user_id", user)
            if not group.user_group_name.strip():
                raise refuse(Ercode.ServiceBadNameEr)
            group.user_group_creation_date = self.store.now()
            self._insert(db, USER_GROUP, group)
        reply.user_group.CopyFrom(group)

    def _own_user_group(self, db, user, group_id):
        group = storage.fetch_one(db, USER_GROUP, user_group_group_id=group_id) \
            if group_id else None
        if group is None or group.user_group_user_id != user:
            raise refuse(Ercode.ServiceBadUserGroupIdEr)
        return group

    def update_user_group(self, user, request, reply):
        """Name and description, and the members named in the two lists; the reply names
        the users actually added and removed."""
        sent = request.user_group
        with self.store.transaction() as db:
            group = self._own_user_group(db, user, sent.user_group_group_id)
            values = changes(USER_GROUP, group, sent)
            if "user_group_name" in values and not values["user_group_name"].strip():
                raise refuse(Ercode.ServiceBadNameEr)
            storage.update_row(db, USER_GROUP,
                               {"user_group_group_id": group.user_group_group_id}, values)
            now = self.store.now()
            for member in request.insert_user_id:
                self._user(db, member)
                if storage.count(db, USER_GROUP_USER,
                                 user_group_user_user_group_group_id=group.user_group_group_id,
                                 user_group_user_user_id=member):
                    continue
                row = USER_GROUP_USER.cls()
                row.user_group_user_user_group_group_id = group.user_group_group_id
                row.user_group_user_user_id = member
                row.user_group_user_creation_date = now
                storage.insert_row(db, USER_GROUP_USER, row)
                reply.insert_user_id.append(member)
            for member in request.delete_user_id:
                if storage.delete_rows(
                        db, USER_GROUP_USER,
                        user_group_user_user_group_group_id=group.user_group_group_id,
                        user_group_user_user_id=member):
                    reply.delete_user_id.append(member)

    def delete_user_group(self, user, request, _reply):
        with self.store.transaction() as db:
            group = self._own_user_group(db, user, request.user_group.user_group_group_id)
            storage.delete_rows(db, USER_GROUP_USER,
                                user_group_user_user_group_group_id=group.user_group_group_id)
            storage.delete_rows(db, USER_GROUP, user_group_group_id=group.user_group_group_id)

    # Users ---------------------------------------------------------------------------------

    def update_user(self, user, request, _reply):
        """Only the logged-on user's own password verifier changes; nothing else of a user."""
        sent = request.user
        if sent.user_id != user:
            raise refuse(Ercode.ServiceBadUserIdEr)
        descriptor = sent.user_security_descriptor
        if not descriptor.HasField("password"):
            return
        if not _VERIFIER.fullmatch(descriptor.password):
            raise refuse(Ercode.ServiceBadPasswordEr)
        with self.store.transaction() as db:
            self._user(db, user)
            storage.set_password(db, user, descriptor.password)
