"""Documents, their keys and their web pages."""

from typing import Optional

from google.protobuf.message import Message

from .. import storage
from ..codes import Ercode
from ..diag import refuse
from ..storage import DOCUMENT, DOCUMENT_HISTORY, DOCUMENT_KEY, DOCUMENT_WEBPAGE
from ..timetext import EARLIEST, OPEN_END, TimeTextError, normalize
from .common import FIXED, NOT_OPENED, Writes, changes, copy_record


class DocumentWrites(Writes):
    """Inserts, updates and deletes of documents, document keys and web pages."""

    # Documents -----------------------------------------------------------------------------

    def insert_document(self, user: int, request: Message, reply: Message) -> None:
        sent = request.document
        with self.store.transaction() as db:
            now = self.store.now()
            if sent.HasField("document_user_id") and sent.document_user_id != user:
                raise refuse(Ercode.ServiceBadUserIdEr)
            if not sent.document_name.strip():
                raise refuse(Ercode.ServiceBadNameEr)
            self._own_folder(db, user, sent.document_folder_id)
            if not sent.HasField("document_id"):
                document = copy_record(DOCUMENT, sent, FIXED[DOCUMENT.name])
                document.document_creation_date = now
                document.document_modification_date = EARLIEST
            elif sent.HasField("sys_end"):
                document = self._restored(db, user, sent, now)
            else:
                source = self._own_document(db, user, sent.document_id)
                document = copy_record(DOCUMENT, source, FIXED[DOCUMENT.name])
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
        document = copy_record(DOCUMENT, past, {"sys_start", "sys_end"})
        document.document_name = sent.document_name
        if sent.HasField("document_description"):
            document.document_description = sent.document_description
        document.document_modification_date = now
        return document

    def update_document(self, user: int, request: Message, reply: Message) -> None:
        reply.document_modification_date = self._update_revision(
            user, DOCUMENT, request.document, "document", own=self._updatable_document,
            name_field="document_name", bad_name=Ercode.ServiceBadNameEr,
            container_field="document_folder_id", own_container=self._own_folder)

    def delete_document(self, user: int, request: Message, _reply: Optional[Message]) -> None:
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

    def insert_document_key(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        sent = request.document_key
        with self.store.transaction() as db:
            self._own_document(db, user, sent.document_key_document_id)
            self._user(db, sent.document_key_user_id)
            key = copy_record(DOCUMENT_KEY, sent, {"document_key_creation_date"})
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

    def update_document_key(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        sent = request.document_key
        with self.store.transaction() as db:
            key, granted = self._document_key(db, user, sent)
            values = changes(DOCUMENT_KEY, key, sent,
                             only=None if granted else {"document_key_properties"})
            storage.update_row(db, DOCUMENT_KEY, {
                "document_key_document_id": key.document_key_document_id,
                "document_key_user_id": key.document_key_user_id}, values)

    def delete_document_key(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        with self.store.transaction() as db:
            key, granted = self._document_key(db, user, request.document_key)
            if not granted:
                raise refuse(Ercode.ServiceBadDocumentKeyIdEr)
            storage.delete_rows(db, DOCUMENT_KEY,
                                document_key_document_id=key.document_key_document_id,
                                document_key_user_id=key.document_key_user_id)

    # Document web pages --------------------------------------------------------------------

    def insert_document_webpage(self, user: int, request: Message,
                                _reply: Optional[Message]) -> None:
        sent = request.document_webpage
        with self.store.transaction() as db:
            self._updatable_document(db, user, sent.document_webpage_document_id)
            if not sent.document_webpage_url:
                raise refuse(Ercode.ServiceBadNameEr)
            self._insert(db, DOCUMENT_WEBPAGE, copy_record(DOCUMENT_WEBPAGE, sent, set()))

    def _webpage(self, db, user, sent):
        self._updatable_document(db, user, sent.document_webpage_document_id)
        page = storage.fetch_one(db, DOCUMENT_WEBPAGE,
                                 document_webpage_document_id=sent.document_webpage_document_id,
                                 document_webpage_url=sent.document_webpage_url)
        if page is None:
            raise refuse(Ercode.ServiceNoDataFoundEr)
        return page

    def update_document_webpage(self, user: int, request: Message,
                                _reply: Optional[Message]) -> None:
        sent = request.document_webpage
        with self.store.transaction() as db:
            page = self._webpage(db, user, sent)
            storage.update_row(db, DOCUMENT_WEBPAGE, {
                "document_webpage_document_id": page.document_webpage_document_id,
                "document_webpage_url": page.document_webpage_url},
                changes(DOCUMENT_WEBPAGE, page, sent))

    def delete_document_webpage(self, user: int, request: Message,
                                _reply: Optional[Message]) -> None:
        sent = request.document_webpage
        with self.store.transaction() as db:
            page = self._webpage(db, user, sent)
            storage.delete_rows(db, DOCUMENT_WEBPAGE,
                                document_webpage_document_id=page.document_webpage_document_id,
                                document_webpage_url=page.document_webpage_url)
