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

The operations are grouped by record family (documents, folders, messages, users), on the
shared look-ups of `common`; `DataLayer` joins them and names each one by its opcode.
"""

from typing import Callable, Dict, Optional, Tuple

from google.protobuf.message import Message

from ..codes import Opcode
from .documents import DocumentWrites
from .folders import FolderWrites
from .messages import MessageWrites
from .users import UserWrites

__all__ = ["DataLayer", "Handler"]

# (user id, request, reply or None) -> None; refuses by raising diag.Refusal.
Handler = Callable[[int, Message, Optional[Message]], None]


class DataLayer(DocumentWrites, FolderWrites, MessageWrites, UserWrites):
    """Every write operation, each (user id, request, reply or None) -> None."""

    def handlers(self) -> Dict[Opcode, Tuple[Handler, bool]]:
        """{opcode: (operation, has a reply message)} of every write."""
        return {
            Opcode.InsertDictionary: (self.insert_dictionary, False),
            Opcode.InsertDocumentKey: (self.insert_document_key, True),
            Opcode.InsertDocument: (self.insert_document, True),
            Opcode.InsertFolderKey: (self.insert_folder_key, True),
            Opcode.InsertFolder: (self.insert_folder, True),
            Opcode.InsertMessageDocument: (self.insert_message_document, True),
            Opcode.InsertMessageFolder: (self.insert_message_folder, True),
            Opcode.InsertMessage: (self.insert_message, True),
            Opcode.InsertMessageUser: (self.insert_message_user, True),
            Opcode.InsertUserGroup: (self.insert_user_group, True),
            Opcode.InsertDocumentWebpage: (self.insert_document_webpage, False),
            Opcode.UpdateDocumentKey: (self.update_document_key, True),
            Opcode.UpdateDocument: (self.update_document, True),
            Opcode.UpdateFolderKey: (self.update_folder_key, True),
            Opcode.UpdateFolder: (self.update_folder, True),
            Opcode.UpdateMessageFolder: (self.update_message_folder, True),
            Opcode.UpdateMessage: (self.update_message, True),
            Opcode.UpdateMessageUser: (self.update_message_user, True),
            Opcode.UpdateUserGroup: (self.update_user_group, True),
            Opcode.UpdateUser: (self.update_user, True),
            Opcode.UpdateDocumentWebpage: (self.update_document_webpage, True),
            Opcode.DeleteDocumentKey: (self.delete_document_key, True),
            Opcode.DeleteDocument: (self.delete_document, True),
            Opcode.DeleteFolderKey: (self.delete_folder_key, True),
            Opcode.DeleteFolder: (self.delete_folder, True),
            Opcode.DeleteMessageDocument: (self.delete_message_document, True),
            Opcode.DeleteMessageFolder: (self.delete_message_folder, True),
            Opcode.DeleteMessage: (self.delete_message, True),
            Opcode.DeleteMessageUser: (self.delete_message_user, True),
            Opcode.DeleteUserGroup: (self.delete_user_group, True),
            Opcode.DeleteDocumentWebpage: (self.delete_document_webpage, True),
        }
