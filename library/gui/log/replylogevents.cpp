/*
 * Builds the audit events for server replies, one class per operation, and fills them from the
 * serialized request or reply. The constructor sets the fixed fields and counts the outcome;
 * parse() decodes the bytes and adds ids and, with details enabled, names through the shared
 * logevent steps. Deletes, updates, links and keys read the request, selects read the reply, and
 * inserts of a document, folder or message take the id from the reply and the name from the
 * request. parse() returns false when bytes do not parse or a needed id is missing. Each class has
 * its own pair of counters.
 */
#include "replylogevents.h"

#include "logeventsupport.h"

#include "deletedocumentrequest.pb.h"
#include "deletefolderrequest.pb.h"
#include "deletemessagedocumentrequest.pb.h"
#include "deletemessagerequest.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderkeyrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "insertmessageuserrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectfolderreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectuserreply.pb.h"
#include "updatedocumentrequest.pb.h"
#include "updatefolderrequest.pb.h"
#include "updatemessagerequest.pb.h"

#include <vector>

using logevent::addIdList;
using logevent::addKey;
using logevent::addLink;
using logevent::addName;
using logevent::addNewRecordId;
using logevent::addOneRecord;
using logevent::parseMessage;
using logevent::Record;

// Totals for this class alone, starting from 0 with the program. They are plain integers without a
// lock, so two events of the class must not be constructed on different threads at the same time.
// After 4294967295 the next increment gives 0.
std::uint32_t AuthenticateUserLogEvent::s_successCount = 0;
std::uint32_t AuthenticateUserLogEvent::s_failureCount = 0;

// majorErcode alone decides between success and failure; minorErcode is only handed to the base
// class. This class has no parse() here, so cnt is the one extension this code adds to it.
AuthenticateUserLogEvent::AuthenticateUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                   const std::string &request, common::Ercode majorErcode,
                                                   common::Ercode minorErcode, const std::string &reply,
                                                   QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 1;
  // The text is translated once, in the language in use at construction, so a later language
  // change does not reach an event that already exists.
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  // The pre-increment makes cnt include this event: after two successes and one failure, the next
  // success writes 3 and the failure total stays at 1. The conditional operator evaluates one
  // branch only, so just one of the two counters moves.
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

AuthenticateUserLogEvent::~AuthenticateUserLogEvent() = default;

// Returns the running total, not the cnt of a particular event, so the value rises as further
// successful events of the class are constructed.
std::uint32_t AuthenticateUserLogEvent::successCount() { return s_successCount; }

std::uint32_t AuthenticateUserLogEvent::failureCount() { return s_failureCount; }

std::uint32_t DeleteDocumentLogEvent::s_successCount = 0;
std::uint32_t DeleteDocumentLogEvent::s_failureCount = 0;

// The deletes in this file use severity 5, against 4 for inserts and updates and 1 for selects.
// The signature id is different in every class here, and a new class needs one of its own to be
// told apart by it.
DeleteDocumentLogEvent::DeleteDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                               const std::string &request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 7;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 5;
  // Counting is done at construction, so an event whose parse() later returns false has already
  // raised a counter.
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

DeleteDocumentLogEvent::~DeleteDocumentLogEvent() = default;

std::uint32_t DeleteDocumentLogEvent::successCount() { return s_successCount; }

std::uint32_t DeleteDocumentLogEvent::failureCount() { return s_failureCount; }

// Reads the request, since that is where the document to delete is named. The && keeps the order:
// fields are read only after the bytes have parsed. An absent document submessage reads as a
// default one with id 0, so addOneRecord warns and the result is false.
bool DeleteDocumentLogEvent::parse() {
  DeleteDocumentRequest message;
  return parseMessage(message, m_request) &&
         addOneRecord(*this, Record::Document, message.document().document_id(), message.document().document_name());
}

std::uint32_t DeleteFolderLogEvent::s_successCount = 0;
std::uint32_t DeleteFolderLogEvent::s_failureCount = 0;

// The counters belong to folder deletes only: a failed folder delete raises this class's failure
// total and leaves the one of DeleteDocumentLogEvent alone.
DeleteFolderLogEvent::DeleteFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                           const std::string &request, common::Ercode majorErcode,
                                           common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 9;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 5;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

DeleteFolderLogEvent::~DeleteFolderLogEvent() = default;

std::uint32_t DeleteFolderLogEvent::successCount() { return s_successCount; }

std::uint32_t DeleteFolderLogEvent::failureCount() { return s_failureCount; }

// For folder 12 named "Plans", cn1 is 12 and, with details enabled, cs1 is "Plans", each with its
// label. The error code is not looked at here, so a refused delete is described in the same way as
// a successful one; the difference shows in which total cnt came from.
bool DeleteFolderLogEvent::parse() {
  DeleteFolderRequest message;
  return parseMessage(message, m_request) &&
         addOneRecord(*this, Record::Folder, message.folder().folder_id(), message.folder().folder_name());
}

std::uint32_t DeleteMessageDocumentLogEvent::s_successCount = 0;
std::uint32_t DeleteMessageDocumentLogEvent::s_failureCount = 0;

// Removing a document from a message is counted apart from deleting the document or the message,
// each of which has its own class and totals.
DeleteMessageDocumentLogEvent::DeleteMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                             const std::string &request, common::Ercode majorErcode,
                                                             common::Ercode minorErcode, const std::string &reply,
                                                             QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 14;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 5;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

DeleteMessageDocumentLogEvent::~DeleteMessageDocumentLogEvent() = default;

std::uint32_t DeleteMessageDocumentLogEvent::successCount() { return s_successCount; }

std::uint32_t DeleteMessageDocumentLogEvent::failureCount() { return s_failureCount; }

// A link is identified by two ids and has no name, so the result does not depend on whether
// details are enabled. addLink expects the message id first, then the id of the kind given as
// Record. Both are plain integers, so swapping them would compile and put each id under the
// other's label.
bool DeleteMessageDocumentLogEvent::parse() {
  DeleteMessageDocumentRequest message;
  return parseMessage(message, m_request) &&
         addLink(*this, Record::Document, message.message_document().message_document_message_id(),
                 message.message_document().message_document_document_id());
}

std::uint32_t DeleteMessageLogEvent::s_successCount = 0;
std::uint32_t DeleteMessageLogEvent::s_failureCount = 0;

// Covers the delete of a whole message; the links of a message to documents and users have events
// of their own.
DeleteMessageLogEvent::DeleteMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string &request, common::Ercode majorErcode,
                                             common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 13;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 5;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

DeleteMessageLogEvent::~DeleteMessageLogEvent() = default;

std::uint32_t DeleteMessageLogEvent::successCount() { return s_successCount; }

std::uint32_t DeleteMessageLogEvent::failureCount() { return s_failureCount; }

// The request type is in the vorn namespace, unlike the document and folder requests. A message
// has no name, so its subject takes that place and goes into cs1 under the messageSubject label.
// An empty subject is left out and does not make the result false.
bool DeleteMessageLogEvent::parse() {
  vorn::DeleteMessageRequest message;
  return parseMessage(message, m_request) &&
         addOneRecord(*this, Record::Message, message.message().message_id(), message.message().message_subject());
}

std::uint32_t DeleteMessageUserLogEvent::s_successCount = 0;
std::uint32_t DeleteMessageUserLogEvent::s_failureCount = 0;

// Follows the same pattern as the document link, with a separate signature id and separate totals,
// so the two kinds of link can be counted independently.
DeleteMessageUserLogEvent::DeleteMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                     const std::string &request, common::Ercode majorErcode,
                                                     common::Ercode minorErcode, const std::string &reply,
                                                     QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 16;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 5;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

DeleteMessageUserLogEvent::~DeleteMessageUserLogEvent() = default;

std::uint32_t DeleteMessageUserLogEvent::successCount() { return s_successCount; }

std::uint32_t DeleteMessageUserLogEvent::failureCount() { return s_failureCount; }

// Record::User describes the second id, which gives cn2 the userId label, while cn1 always holds
// the message id. With message 5 and user 0, the warning is "Invalid user id!" and neither id is
// added, because addLink checks both before it writes.
bool DeleteMessageUserLogEvent::parse() {
  DeleteMessageUserRequest message;
  return parseMessage(message, m_request) &&
         addLink(*this, Record::User, message.message_user().message_user_message_id(),
                 message.message_user().message_user_user_id());
}

std::uint32_t InsertDocumentKeyLogEvent::s_successCount = 0;
std::uint32_t InsertDocumentKeyLogEvent::s_failureCount = 0;

// A key event concerns a document and a user together. It is counted apart from the insert of the
// document itself, which InsertDocumentLogEvent handles.
InsertDocumentKeyLogEvent::InsertDocumentKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                     const std::string &request, common::Ercode majorErcode,
                                                     common::Ercode minorErcode, const std::string &reply,
                                                     QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 25;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

InsertDocumentKeyLogEvent::~InsertDocumentKeyLogEvent() = default;

std::uint32_t InsertDocumentKeyLogEvent::successCount() { return s_successCount; }

std::uint32_t InsertDocumentKeyLogEvent::failureCount() { return s_failureCount; }

// Unlike the insert of a document, this needs nothing from the reply: both ids that identify the
// key are already in the request. A refused insert therefore still needs both ids, or the result
// is false.
bool InsertDocumentKeyLogEvent::parse() {
  InsertDocumentKeyRequest message;
  if (!parseMessage(message, m_request))
    return false;
  // The reference points into message, or to a default instance when the submessage is absent. In
  // the second case both ids read as 0 and addKey rejects them, so no separate presence check is
  // needed.
  const auto &key = message.document_key();
  // The four texts have the same type, so only their order assigns them: document name to cs1,
  // then last, first and middle name to cs2, cs3 and cs4. A swapped pair would compile and be
  // logged under the wrong labels. An empty middle name simply leaves out cs4.
  return addKey(*this, Record::Document, key.document_key_document_id(), key.document_key_user_id(),
                key.document_key_document_name(), key.document_key_user_last_name(), key.document_key_user_first_name(),
                key.document_key_user_middle_name());
}

std::uint32_t InsertDocumentLogEvent::s_successCount = 0;
std::uint32_t InsertDocumentLogEvent::s_failureCount = 0;

// Counts a refused insert as a failure even though no new document id exists for it; parse()
// allows for that case too.
InsertDocumentLogEvent::InsertDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                               const std::string &request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 24;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

InsertDocumentLogEvent::~InsertDocumentLogEvent() = default;

std::uint32_t InsertDocumentLogEvent::successCount() { return s_successCount; }

std::uint32_t InsertDocumentLogEvent::failureCount() { return s_failureCount; }

// Needs both byte strings. The id comes from the reply, because the server assigns it, and the
// name from the request. After a success, id 0 ends with a warning and false; after a failure, id
// 0 is accepted and the event goes on without cn1.
bool InsertDocumentLogEvent::parse() {
  InsertDocumentReply answer;
  if (!parseMessage(answer, m_reply) ||
      !addNewRecordId(*this, Record::Document, answer.document().document_id(), m_majorErcode == common::NoEr))
    return false;
  // Without details the name is not wanted, so the request is not parsed and broken request bytes
  // cannot make the result false.
  if (!isDetailEnabled())
    return true;
  InsertDocumentRequest sent;
  // By this point cn1 may already have been added, so a false from here does not mean that the
  // event is unchanged.
  if (!parseMessage(sent, m_request))
    return false;
  // Also reached for a refused insert, whose event then carries the name of the document that was
  // not created. addName skips an empty name, and the result is true either way.
  addName(*this, Record::Document, sent.document().document_name());
  return true;
}

std::uint32_t InsertFolderKeyLogEvent::s_successCount = 0;
std::uint32_t InsertFolderKeyLogEvent::s_failureCount = 0;

// The folder counterpart of the document key event, with its own signature id and totals. A
// document key and a folder key never share a cnt sequence.
InsertFolderKeyLogEvent::InsertFolderKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                 const std::string &request, common::Ercode majorErcode,
                                                 common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 27;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

InsertFolderKeyLogEvent::~InsertFolderKeyLogEvent() = default;

std::uint32_t InsertFolderKeyLogEvent::successCount() { return s_successCount; }

std::uint32_t InsertFolderKeyLogEvent::failureCount() { return s_failureCount; }

// Both ids come from the request, and addKey checks the folder before the user. With both at 0,
// only "Invalid folder id!" is reported and nothing is added.
bool InsertFolderKeyLogEvent::parse() {
  InsertFolderKeyRequest message;
  if (!parseMessage(message, m_request))
    return false;
  const auto &key = message.folder_key();
  // Record::Folder selects the labels for cn1 and cs1. The user's labels for cn2 and cs2 to cs4
  // are fixed inside addKey, so they are the same as for a document key.
  return addKey(*this, Record::Folder, key.folder_key_folder_id(), key.folder_key_user_id(),
                key.folder_key_folder_name(), key.folder_key_user_last_name(), key.folder_key_user_first_name(),
                key.folder_key_user_middle_name());
}

std::uint32_t InsertFolderLogEvent::s_successCount = 0;
std::uint32_t InsertFolderLogEvent::s_failureCount = 0;

// The outcome is taken from the parameter here, while parse() reads it again from m_majorErcode.
// The two must agree, or an event counted as a failure could be checked as a success.
InsertFolderLogEvent::InsertFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                           const std::string &request, common::Ercode majorErcode,
                                           common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 26;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

InsertFolderLogEvent::~InsertFolderLogEvent() = default;

std::uint32_t InsertFolderLogEvent::successCount() { return s_successCount; }

std::uint32_t InsertFolderLogEvent::failureCount() { return s_failureCount; }

// The reply is handled before the request because the new id decides whether the event is usable
// at all. For example, a success with folder id 31 adds cn1 31, a failure with id 0 adds no id,
// and a success with id 0 stops here with false.
bool InsertFolderLogEvent::parse() {
  InsertFolderReply answer;
  if (!parseMessage(answer, m_reply) ||
      !addNewRecordId(*this, Record::Folder, answer.folder().folder_id(), m_majorErcode == common::NoEr))
    return false;
  if (!isDetailEnabled())
    return true;
  // A second message object is needed because the request and the reply are different types; the
  // folder name is read from the request.
  InsertFolderRequest sent;
  if (!parseMessage(sent, m_request))
    return false;
  addName(*this, Record::Folder, sent.folder().folder_name());
  return true;
}

std::uint32_t InsertMessageDocumentLogEvent::s_successCount = 0;
std::uint32_t InsertMessageDocumentLogEvent::s_failureCount = 0;

// Attaching a document to a message uses severity 4, while removing it again, in
// DeleteMessageDocumentLogEvent, uses 5. The totals of the two are separate, so their difference
// is not kept anywhere.
InsertMessageDocumentLogEvent::InsertMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                             const std::string &request, common::Ercode majorErcode,
                                                             common::Ercode minorErcode, const std::string &reply,
                                                             QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 31;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

InsertMessageDocumentLogEvent::~InsertMessageDocumentLogEvent() = default;

std::uint32_t InsertMessageDocumentLogEvent::successCount() { return s_successCount; }

std::uint32_t InsertMessageDocumentLogEvent::failureCount() { return s_failureCount; }

// Reads the same message_document fields as the delete of such a link, so both events have the
// same layout: message in cn1, document in cn2. They are told apart by signature id and severity,
// not by their extensions.
bool InsertMessageDocumentLogEvent::parse() {
  InsertMessageDocumentRequest message;
  return parseMessage(message, m_request) &&
         addLink(*this, Record::Document, message.message_document().message_document_message_id(),
                 message.message_document().message_document_document_id());
}

std::uint32_t InsertMessageLogEvent::s_successCount = 0;
std::uint32_t InsertMessageLogEvent::s_failureCount = 0;

// Covers the new message itself. Its links to documents and users are logged by separate classes,
// so one message with attachments can raise several unrelated counters.
InsertMessageLogEvent::InsertMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string &request, common::Ercode majorErcode,
                                             common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 30;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

InsertMessageLogEvent::~InsertMessageLogEvent() = default;

std::uint32_t InsertMessageLogEvent::successCount() { return s_successCount; }

std::uint32_t InsertMessageLogEvent::failureCount() { return s_failureCount; }

// Same order as for documents and folders: reply and id first, then the request if details are
// wanted. The reply bytes must parse even when the insert was refused, since a parse failure gives
// false before the error code is considered.
bool InsertMessageLogEvent::parse() {
  vorn::InsertMessageReply answer;
  if (!parseMessage(answer, m_reply) ||
      !addNewRecordId(*this, Record::Message, answer.message().message_id(), m_majorErcode == common::NoEr))
    return false;
  if (!isDetailEnabled())
    return true;
  vorn::InsertMessageRequest sent;
  if (!parseMessage(sent, m_request))
    return false;
  // The subject takes the place of a name in cs1. It comes from the request, so it can be logged
  // for a refused message too, where there is no id.
  addName(*this, Record::Message, sent.message().message_subject());
  return true;
}

std::uint32_t InsertMessageUserLogEvent::s_successCount = 0;
std::uint32_t InsertMessageUserLogEvent::s_failureCount = 0;

// Concerns the link between a message and one user. The insert of the message is counted in
// InsertMessageLogEvent and does not affect these totals.
InsertMessageUserLogEvent::InsertMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                     const std::string &request, common::Ercode majorErcode,
                                                     common::Ercode minorErcode, const std::string &reply,
                                                     QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 33;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

InsertMessageUserLogEvent::~InsertMessageUserLogEvent() = default;

std::uint32_t InsertMessageUserLogEvent::successCount() { return s_successCount; }

std::uint32_t InsertMessageUserLogEvent::failureCount() { return s_failureCount; }

// Each request describes a single link, so one event carries one message id and one user id. Both
// must be nonzero whatever the outcome, as addLink does not look at the error code.
bool InsertMessageUserLogEvent::parse() {
  InsertMessageUserRequest message;
  return parseMessage(message, m_request) &&
         addLink(*this, Record::User, message.message_user().message_user_message_id(),
                 message.message_user().message_user_user_id());
}

std::uint32_t SelectDocumentLogEvent::s_successCount = 0;
std::uint32_t SelectDocumentLogEvent::s_failureCount = 0;

// Selects have severity 1, the lowest in this file. One event stands for one reply, so cnt counts
// replies and not the documents listed in them.
SelectDocumentLogEvent::SelectDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                               const std::string &request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 41;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 1;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

SelectDocumentLogEvent::~SelectDocumentLogEvent() = default;

std::uint32_t SelectDocumentLogEvent::successCount() { return s_successCount; }

std::uint32_t SelectDocumentLogEvent::failureCount() { return s_failureCount; }

// Only the reply is read, and only the ids are taken from it. Names are left out even with details
// enabled, so one reply gives one list in cs1 rather than a set of extensions for each document.
bool SelectDocumentLogEvent::parse() {
  SelectDocumentReply answer;
  if (!parseMessage(answer, m_reply))
    return false;
  std::vector<std::uint32_t> ids;
  // Protobuf returns the element count as a signed int, hence the cast. Reserving up front avoids
  // repeated reallocation for long replies and has no effect on the result.
  ids.reserve(static_cast<std::size_t>(answer.document_size()));
  for (const auto &record : answer.document())
    ids.push_back(record.document_id());
  // With no documents, a successful select gives false, because there is nothing to report, and a
  // failed one gives true without cs1. Documents 4, 9 and 15 give cs1 "4, 9, 15" whatever the
  // outcome.
  return addIdList(*this, Record::Document, ids, m_majorErcode == common::NoEr);
}

std::uint32_t SelectFolderLogEvent::s_successCount = 0;
std::uint32_t SelectFolderLogEvent::s_failureCount = 0;

// A select that finds nothing still raises the success total here when the error code is NoEr,
// although parse() then returns false. Gaps in the cnt values that reach the log are therefore
// possible.
SelectFolderLogEvent::SelectFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                           const std::string &request, common::Ercode majorErcode,
                                           common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 43;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 1;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

SelectFolderLogEvent::~SelectFolderLogEvent() = default;

std::uint32_t SelectFolderLogEvent::successCount() { return s_successCount; }

std::uint32_t SelectFolderLogEvent::failureCount() { return s_failureCount; }

// Broken reply bytes end in false even for a failed select, whereas an empty reply that parses is
// accepted after a failure. The folders keep the order in which the server sent them.
bool SelectFolderLogEvent::parse() {
  SelectFolderReply answer;
  if (!parseMessage(answer, m_reply))
    return false;
  std::vector<std::uint32_t> ids;
  ids.reserve(static_cast<std::size_t>(answer.folder_size()));
  for (const auto &record : answer.folder())
    ids.push_back(record.folder_id());
  // addIdList does not check single ids, so a folder with id 0 would appear in the list as 0
  // instead of making the result false.
  return addIdList(*this, Record::Folder, ids, m_majorErcode == common::NoEr);
}

std::uint32_t SelectMessageLogEvent::s_successCount = 0;
std::uint32_t SelectMessageLogEvent::s_failureCount = 0;

// Keeps totals for message selects only; the four select classes share the severity but neither
// the signature id nor the counters.
SelectMessageLogEvent::SelectMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string &request, common::Ercode majorErcode,
                                             common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 48;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 1;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

SelectMessageLogEvent::~SelectMessageLogEvent() = default;

std::uint32_t SelectMessageLogEvent::successCount() { return s_successCount; }

std::uint32_t SelectMessageLogEvent::failureCount() { return s_failureCount; }

// The reply type is in the vorn namespace, like the other requests and replies for whole messages.
// Subjects are not taken over, so details make no difference to this event.
bool SelectMessageLogEvent::parse() {
  vorn::SelectMessageReply answer;
  if (!parseMessage(answer, m_reply))
    return false;
  std::vector<std::uint32_t> ids;
  ids.reserve(static_cast<std::size_t>(answer.message_size()));
  // The ids are copied into a vector so that addIdList can stay independent of the reply type;
  // each select has a different protobuf class and a different id accessor.
  for (const auto &record : answer.message())
    ids.push_back(record.message_id());
  return addIdList(*this, Record::Message, ids, m_majorErcode == common::NoEr);
}

std::uint32_t SelectUserLogEvent::s_successCount = 0;
std::uint32_t SelectUserLogEvent::s_failureCount = 0;

// Concerns users read from the server, not a login; that is counted by AuthenticateUserLogEvent.
SelectUserLogEvent::SelectUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                       const std::string &request, common::Ercode majorErcode,
                                       common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 52;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 1;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

SelectUserLogEvent::~SelectUserLogEvent() = default;

std::uint32_t SelectUserLogEvent::successCount() { return s_successCount; }

std::uint32_t SelectUserLogEvent::failureCount() { return s_failureCount; }

// Users have no single name label, which does no harm here because addIdList uses only the idList
// label. The first, last and middle names in the reply, if present, are not logged.
bool SelectUserLogEvent::parse() {
  SelectUserReply answer;
  if (!parseMessage(answer, m_reply))
    return false;
  std::vector<std::uint32_t> ids;
  ids.reserve(static_cast<std::size_t>(answer.user_size()));
  for (const auto &record : answer.user())
    ids.push_back(record.user_id());
  // The outcome matters only for an empty list. With at least one user the ids are added and the
  // result is true, even after an error.
  return addIdList(*this, Record::User, ids, m_majorErcode == common::NoEr);
}

std::uint32_t TerminateUserSessionLogEvent::s_successCount = 0;
std::uint32_t TerminateUserSessionLogEvent::s_failureCount = 0;

// Like the authentication event, this one has no parse() here: the constructor supplies the fixed
// fields and cnt, and no id is taken from the request or reply.
TerminateUserSessionLogEvent::TerminateUserSessionLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                           const std::string &request, common::Ercode majorErcode,
                                                           common::Ercode minorErcode, const std::string &reply,
                                                           QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 54;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

TerminateUserSessionLogEvent::~TerminateUserSessionLogEvent() = default;

std::uint32_t TerminateUserSessionLogEvent::successCount() { return s_successCount; }

std::uint32_t TerminateUserSessionLogEvent::failureCount() { return s_failureCount; }

std::uint32_t UpdateDocumentLogEvent::s_successCount = 0;
std::uint32_t UpdateDocumentLogEvent::s_failureCount = 0;

// An update has severity 4 like an insert, not 5 like a delete, and its own signature id separates
// it from both.
UpdateDocumentLogEvent::UpdateDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                               const std::string &request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 56;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

UpdateDocumentLogEvent::~UpdateDocumentLogEvent() = default;

std::uint32_t UpdateDocumentLogEvent::successCount() { return s_successCount; }

std::uint32_t UpdateDocumentLogEvent::failureCount() { return s_failureCount; }

// Reads the request and not the reply, so id and name are those that were sent. A refused update
// is described by the same values, and a document id of 0 gives a warning and false in either
// case.
bool UpdateDocumentLogEvent::parse() {
  UpdateDocumentRequest message;
  return parseMessage(message, m_request) &&
         addOneRecord(*this, Record::Document, message.document().document_id(), message.document().document_name());
}

std::uint32_t UpdateFolderLogEvent::s_successCount = 0;
std::uint32_t UpdateFolderLogEvent::s_failureCount = 0;

// One update raises one counter by one, however many fields of the folder the request changes.
UpdateFolderLogEvent::UpdateFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                           const std::string &request, common::Ercode majorErcode,
                                           common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 58;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

UpdateFolderLogEvent::~UpdateFolderLogEvent() = default;

std::uint32_t UpdateFolderLogEvent::successCount() { return s_successCount; }

std::uint32_t UpdateFolderLogEvent::failureCount() { return s_failureCount; }

// addOneRecord adds cn1 before it looks at the detail setting, so the folder id is present with or
// without details. The name follows in cs1 only with details enabled and only when it is not
// empty.
bool UpdateFolderLogEvent::parse() {
  UpdateFolderRequest message;
  return parseMessage(message, m_request) &&
         addOneRecord(*this, Record::Folder, message.folder().folder_id(), message.folder().folder_name());
}

std::uint32_t UpdateMessageLogEvent::s_successCount = 0;
std::uint32_t UpdateMessageLogEvent::s_failureCount = 0;

// Updates of a message do not touch the counters of its document and user links, which have insert
// and delete events but no update event in this file.
UpdateMessageLogEvent::UpdateMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string &request, common::Ercode majorErcode,
                                             common::Ercode minorErcode, const std::string &reply, QObject *parent)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent) {
  m_signatureId = 62;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 4;
  addExtension("cnt", majorErcode == common::NoEr ? ++s_successCount : ++s_failureCount);
}

UpdateMessageLogEvent::~UpdateMessageLogEvent() = default;

std::uint32_t UpdateMessageLogEvent::successCount() { return s_successCount; }

std::uint32_t UpdateMessageLogEvent::failureCount() { return s_failureCount; }

// Uses the same steps as the delete of a message and so gives the same extensions: the id in cn1
// and, with details, the subject in cs1. A change to addOneRecord affects the deletes and updates
// of documents, folders and messages alike.
bool UpdateMessageLogEvent::parse() {
  vorn::UpdateMessageRequest message;
  return parseMessage(message, m_request) &&
         addOneRecord(*this, Record::Message, message.message().message_id(), message.message().message_subject());
}
