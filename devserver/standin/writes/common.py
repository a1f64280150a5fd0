"""What the writes of every record family share: the fields an update never takes,
the merge of an update into a stored record, and the look-ups that refuse."""

import re
from typing import Any, Dict, Optional, Set

from google.protobuf.descriptor import FieldDescriptor
from google.protobuf.message import Message

from .. import diag, storage
from ..codes import Ercode
from ..diag import Refusal, refuse
from ..storage import (DOCUMENT, DOCUMENT_KEY, DOCUMENT_WEBPAGE, FOLDER, FOLDER_KEY, MESSAGE,
                       MESSAGE_FOLDER, USER, USER_GROUP)
from ..timetext import OPEN_END

NOT_OPENED = 0x1
ACTIVE_BIT = 0x1                # bit 0 of a descriptor's active word
DOCUMENT_UPDATE_BIT = 1 << 1    # the document permission "update"
VERIFIER = re.compile(r"[0-9A-F]{64}")

# Fields an update never takes from the client: identities, owners, server-filled values
# and the message chain caches, which are the client's own rendering and are not stored.
FIXED = {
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


def changes(table: storage.Table, old: Message, new: Message, fixed: Optional[Set[str]] = None,
            only: Optional[Set[str]] = None) -> Dict[str, Any]:
    """{column: stored value} of the fields present in new, except the fixed ones (or only
    those in only); an embedded descriptor is merged attribute by attribute into old's."""
    fixed = FIXED.get(table.name, set()) if fixed is None else fixed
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


def copy_record(table: storage.Table, source: Message, fixed: Set[str]) -> Message:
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


class Writes:
    """What every family of writes shares: the store, look-ups that refuse and the
    revision update; each operation is (user id, request, reply or None) -> None."""

    def __init__(self, store: storage.Storage) -> None:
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

    def _update_tree_folder(self, user, table, sent, prefix, *, own, bad_id, bad_name,
                            bad_parent):
        """Renames or moves one of the user's folders in either folder tree: a blank name is
        refused, and so is a parent that is not the user's or that lies below the folder."""
        key, name, parent_key = prefix + "_id", prefix + "_name", prefix + "_parent_id"
        with self.store.transaction() as db:
            old = own(db, user, getattr(sent, key), bad_id)
            if old is None:
                raise refuse(bad_id)
            values = changes(table, old, sent)
            if name in values and not values[name].strip():
                raise refuse(bad_name)
            if parent_key in values:
                parent = values[parent_key]
                own(db, user, parent, bad_parent)
                self._not_below(db, table, key, parent_key, getattr(old, key), parent, bad_parent)
            storage.update_row(db, table, {key: getattr(old, key)}, values)
