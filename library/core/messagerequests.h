#pragma once

#include "message.pb.h"
#include "messageuser.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectmessagefolderrequest.pb.h"
#include "selectmessagerequest.pb.h"
#include "selectmessageuserrequest.pb.h"
#include "selectuserrequest.pb.h"
#include "updatemessagerequest.pb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The selects about messages: their folders, the messages a user received or wrote, a
// message's recipients, attachments and the keys to them, and a user's own rows of messages.
// Ids enter the texts as decimal numbers; nothing typed by a user enters them.

// Where texts of the message browser's selects.
// The user's top-level message folders.
std::string topMessageFoldersOf(std::uint32_t userId);
// The user's message folders of that name (UTF-8) under the parent (0: the top) with an id
// above highestId: where an insert whose reply was lost left its folder, if the server stored
// it. The name enters only as a literal.
std::string messageFoldersNamedAfter(std::uint32_t userId, std::uint32_t parentId, const std::string &name,
                                     std::uint32_t highestId);
// The user's message folder of that id: read back after a rename or deletion whose reply was lost.
std::string messageFolderOf(std::uint32_t userId, std::uint32_t folderId);
// Every message the user received.
std::string messagesReceivedBy(std::uint32_t userId);
// The messages the user received and filed in the folder (0: not filed in any).
std::string messagesReceivedInFolder(std::uint32_t userId, std::uint32_t folderId);
// Every message the user wrote.
std::string messagesAuthoredBy(std::uint32_t userId);
// The messages the user wrote and filed in no folder.
std::string unfiledMessagesAuthoredBy(std::uint32_t userId);
// The written messages filed in the folder.
std::string messagesAuthoredInFolder(std::uint32_t folderId);
// The one message of that id.
std::string messageWithId(std::uint32_t messageId);
// The author's messages with the new message's folder, parent, relation and subject stored
// after the message of id storedAfterId (the author's highest before the insert went out):
// where an insert whose reply was lost left its message, if the server stored it, and never
// an earlier message that only looks alike. The subject enters only as a literal.
std::string messagesLike(const vorn::Message &created, std::uint32_t storedAfterId);

// The message folders that satisfy where: their columns and the nine descriptor attributes.
SelectMessageFolderRequest selectMessageFoldersWhere(const std::string &where);
// What a new message folder is told apart by from the folders stored before it: the highest
// id among the user's message folders, as the one record's id (unset, read as 0, when the user
// has none), read before the insert goes out.
SelectMessageFolderRequest selectHighestMessageFolderId(std::uint32_t userId);
// The received messages that satisfy where, each with its sender's names, newest first.
vorn::SelectMessageRequest selectReceivedMessagesWhere(const std::string &where);
// The written messages that satisfy where, each with its author's names, newest first.
vorn::SelectMessageRequest selectAuthoredMessagesWhere(const std::string &where);

// An update of the message that names it by its id and author (by which a recipient's update
// is told from the author's) and carries nothing else: the caller sets only the fields it
// changes, so that no field of a copy older than the server's is written back.
vorn::UpdateMessageRequest updateOfMessage(const vorn::Message &message);

// The highest id of the author's messages ("MAX(message_id)"; none when there are none), read
// before a new message is sent: the message the server stores for it has a higher one.
vorn::SelectMessageRequest selectHighestMessageIdOf(std::uint32_t authorId);
// The message a reply answers, with its author's names.
vorn::SelectMessageRequest selectParentMessage(std::uint32_t parentId);
// One message as the server holds it, with its author's names: read back after an update
// whose reply was lost.
vorn::SelectMessageRequest selectStoredMessage(std::uint32_t messageId);

// "column IN (the recipients of the message)", for the column that holds a user's id.
std::string recipientsOfMessage(std::uint32_t messageId, const std::string &userColumn);
// The message's active recipients in one field (To, Cc, Bcc), past the built-in accounts,
// without the excluded user when one is given.
SelectUserRequest selectMessageRecipients(std::uint32_t messageId, MessageUser::ufield field,
                                          std::optional<std::uint32_t> excludedUserId);
// The message's recipients that hold no key to the document, by last name.
SelectUserRequest selectRecipientsLackingDocumentKey(std::uint32_t messageId, std::uint32_t documentId);
// The documents attached to the message, by name.
SelectDocumentRequest selectAttachedDocuments(std::uint32_t messageId);
// The user's unexpired keys to the documents attached to the message.
SelectDocumentKeyRequest makeSelectMessageDocumentKeysRequest(std::uint32_t userId, std::uint32_t messageId);

// The user's own rows of the messages: each row's message id, folder and properties.
SelectMessageUserRequest selectMessageUserRows(std::uint32_t userId, const std::vector<std::uint32_t> &messageIds);
