"""A user's dictionary words, user groups and password."""

from typing import Optional

from google.protobuf.message import Message

from .. import storage
from ..codes import Ercode
from ..diag import refuse
from ..storage import DICTIONARY, USER_GROUP, USER_GROUP_USER
from .common import VERIFIER, Writes, changes, copy_record


class UserWrites(Writes):
    """Dictionary words, user groups and the password update."""

    # Personal dictionary -------------------------------------------------------------------

    def insert_dictionary(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        entry = DICTIONARY.cls()
        entry.CopyFrom(request.dictionary)
        self._owner_field(entry, "dictionary_user_id", user)
        if not entry.dictionary_word:
            return  # an entry without a word keeps nothing
        with self.store.transaction() as db:
            if not storage.count(db, DICTIONARY, dictionary_user_id=user,
                                 dictionary_word=entry.dictionary_word):
                storage.insert_row(db, DICTIONARY, entry)

    # User groups ---------------------------------------------------------------------------

    def insert_user_group(self, user: int, request: Message, reply: Message) -> None:
        sent = request.user_group
        with self.store.transaction() as db:
            group = copy_record(USER_GROUP, sent,
                                {"user_group_group_id", "user_group_creation_date"})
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

    def update_user_group(self, user: int, request: Message, reply: Message) -> None:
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

    def delete_user_group(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        with self.store.transaction() as db:
            group = self._own_user_group(db, user, request.user_group.user_group_group_id)
            storage.delete_rows(db, USER_GROUP_USER,
                                user_group_user_user_group_group_id=group.user_group_group_id)
            storage.delete_rows(db, USER_GROUP, user_group_group_id=group.user_group_group_id)

    # Users ---------------------------------------------------------------------------------

    def update_user(self, user: int, request: Message, _reply: Optional[Message]) -> None:
        """Only the logged-on user's own password verifier changes; nothing else of a user."""
        sent = request.user
        if sent.user_id != user:
            raise refuse(Ercode.ServiceBadUserIdEr)
        descriptor = sent.user_security_descriptor
        if not descriptor.HasField("password"):
            return
        if not VERIFIER.fullmatch(descriptor.password):
            raise refuse(Ercode.ServiceBadPasswordEr)
        with self.store.transaction() as db:
            self._user(db, user)
            storage.set_password(db, user, descriptor.password)
