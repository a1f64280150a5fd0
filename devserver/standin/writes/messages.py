"""Messages, recipient rows, attachment rows and message folders."""

from typing import Optional

from google.protobuf.message import Message

from .. import diag, storage
from ..codes import Ercode
from ..diag import Refusal, refuse
from ..storage import MESSAGE, MESSAGE_DOCUMENT, MESSAGE_FOLDER, MESSAGE_USER
from ..timetext import EARLIEST, OPEN_END
from .common import FIXED, NOT_OPENED, Writes, changes, copy_record


class MessageWrites(Writes):
    """Inserts, updates and deletes of messages, recipient rows, attachment rows and
    message folders."""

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

    def insert_message(self, user: int, request: Message, reply: Message) -> None:
        sent = request.message
        with self.store.transaction() as db:
            now = self.store.now()
            message = copy_record(MESSAGE, sent, FIXED[MESSAGE.name] - {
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

    def update_message(self, user: int, request: Message, reply: Message) -> None:
        reply.message_modification_date = self._update_revision(
            user, MESSAGE, request.message, "message",
            own=lambda db, author, message_id: (self._own_message(db, author, message_id), None),
            name_field="message_subject", bad_name=Ercode.ServiceBadMessageSubjectEr,
            container_field="message_message_folder_id", own_container=self._own_message_folder)

    def delete_message(self, user: int, request: Message, _reply: Optional[Message]) -> None:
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

    def insert_message_user(self, user: int, request: Message, _reply: Optional[Message]) -> None:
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

    def update_message_user(self, user: int, request: Message, _reply: Optional[Message]) -> None:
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

    def delete_message_user(self, user: int, request: Message, _reply: Optional[Message]) -> None:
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

    def insert_message_document(self, user: int, request: Message,
                                _reply: Optional[Message]) -> None:
        sent = request.message_document
        with self.store.transaction() as db:
            self._own_message(db, user, sent.message_document_message_id,
                              Ercode.ServiceBadMessageDocumentMessageIdEr)
            row = self._attachment_row(db, user, sent.message_document_message_id,
                                       sent.message_document_document_id, self.store.now())
            self._insert(db, MESSAGE_DOCUMENT, row)

    def delete_message_document(self, user: int, request: Message,
                                _reply: Optional[Message]) -> None:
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

    def insert_message_folder(self, user: int, request: Message, reply: Message) -> None:
        sent = request.message_folder
        with self.store.transaction() as db:
            folder = copy_record(MESSAGE_FOLDER, sent, {"message_folder_id",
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

    def update_message_folder(self, user: int, request: Message,
                              _reply: Optional[Message]) -> None:
        self._update_tree_folder(user, MESSAGE_FOLDER, request.message_folder, "message_folder",
                                 own=self._own_message_folder,
                                 bad_id=Ercode.ServiceBadMessageFolderIdEr,
                                 bad_name=Ercode.ServiceBadMessageFolderNameEr,
                                 bad_parent=Ercode.ServiceBadMessageFolderParentIdEr)

    def delete_message_folder(self, user: int, request: Message,
                              _reply: Optional[Message]) -> None:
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
