"""Folders and folder keys."""

from typing import Optional

from google.protobuf.message import Message

from .. import diag, storage
from ..codes import Ercode
from ..diag import Refusal, refuse
from ..storage import DOCUMENT, FOLDER, FOLDER_KEY
from .common import NOT_OPENED, Writes, changes, copy_record


class FolderWrites(Writes):
    """Inserts, updates and deletes of folders and folder keys."""

    # Folders -------------------------------------------------------------------------------

    def insert_folder(self, user: int, request: Message, reply: Message) -> None:
        sent = request.folder
        with self.store.transaction() as db:
            folder = copy_record(FOLDER, sent, {"folder_id"})
            self._owner_field(folder, "folder_user_id", user)
            if not folder.folder_name.strip():
                raise refuse(Ercode.ServiceBadNameEr)
            self._own_folder(db, user, folder.folder_parent_id)
            folder.folder_parent_id = sent.folder_parent_id  # 0, the home folder, when unset
            self._insert(db, FOLDER, folder)
        reply.folder.CopyFrom(folder)

    def update_folder(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        self._update_tree_folder(user, FOLDER, request.folder, "folder", own=self._own_folder,
                                 bad_id=Ercode.ServiceBadFolderIdEr,
                                 bad_name=Ercode.ServiceBadNameEr,
                                 bad_parent=Ercode.ServiceBadFolderIdEr)

    def delete_folder(self, user: int, request: Message, _reply: Optional[Message]) -> None:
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

    def insert_folder_key(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        sent = request.folder_key
        with self.store.transaction() as db:
            if self._own_folder(db, user, sent.folder_key_folder_id) is None:
                raise refuse(Ercode.ServiceBadFolderIdEr)
            self._user(db, sent.folder_key_user_id)
            key = copy_record(FOLDER_KEY, sent, {"folder_key_creation_date"})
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

    def update_folder_key(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        sent = request.folder_key
        with self.store.transaction() as db:
            key = self._granted_folder_key(db, user, sent)
            storage.update_row(db, FOLDER_KEY, {
                "folder_key_folder_id": key.folder_key_folder_id,
                "folder_key_user_id": key.folder_key_user_id}, changes(FOLDER_KEY, key, sent))

    def delete_folder_key(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        with self.store.transaction() as db:
            key = self._granted_folder_key(db, user, request.folder_key)
            storage.delete_rows(db, FOLDER_KEY, folder_key_folder_id=key.folder_key_folder_id,
                                folder_key_user_id=key.folder_key_user_id)
