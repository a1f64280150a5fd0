#include "servercomponent.h"

#include "authenticateuserreply.pb.h"
#include "authenticateuserrequest.pb.h"
#include "network/cryptographer.h"
#include "deletemessagereply.pb.h"
#include "deletemessagerequest.pb.h"
#include "deletemessageuserreply.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "core/replyrecords.h"
#include "core/messagerequests.h"
#include "network/registry.h"
#include "selectmessagereply.pb.h"
#include "sqldiagrec.pb.h"
#include "selectmessageuserreply.pb.h"
#include "selectmessageuserrequest.pb.h"
#include "network/serverrequest.h"
#include "updatemessagereply.pb.h"
#include "updatemessagerequest.pb.h"
#include "updatemessageuserreply.pb.h"
#include "updatemessageuserrequest.pb.h"
#include "core/wireformat.h"
#include "gui/dialog/sessionrenewal.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

bool succeeded(common::Ercode majorErcode, common::Ercode minorErcode) {
  return majorErcode == common::NoEr && minorErcode == common::NoEr;
}

bool ownedByUser(const vorn::Message &message) { return message.message_user_id() == registry()->userId(); }

// Secrets kept for a while on the stack: wiped on every way out, with a wipe the compiler may
// not drop as it may drop a plain memset of memory about to go.
class SavedSecrets {
public:
  SavedSecrets(const unsigned char *key, std::string password) : m_password(std::move(password)) {
    std::memcpy(m_key, key, Cryptographer::KeySize);
  }
  ~SavedSecrets() {
    OPENSSL_cleanse(m_key, sizeof m_key);
    if (!m_password.empty())
      OPENSSL_cleanse(&m_password[0], m_password.size());
  }
  SavedSecrets(const SavedSecrets &) = delete;
  SavedSecrets &operator=(const SavedSecrets &) = delete;

  const unsigned char *key() const { return m_key; }
  const std::string &password() const { return m_password; }

private:
  unsigned char m_key[Cryptographer::KeySize];
  std::string m_password;
};

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedOutputStream;

// A message record of a select reply: where its bytes lie in the reply, its id and its author.
struct ReplyMessage {
  int start = 0;
  int length = 0;
  std::uint32_t id = 0;
  std::uint32_t author = 0;
};

void appendVarint(std::string &out, std::uint32_t value) {
  std::uint8_t buffer[5];  // the longest varint of 32 bits
  const std::uint8_t *end = CodedOutputStream::WriteVarint32ToArray(value, buffer);
  out.append(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(end - buffer));
}

// Appends a length-delimited field whose bytes are first's followed by second's.
void appendDelimitedField(std::string &out, int field, std::string_view first, std::string_view second) {
  appendVarint(out, WireFormatLite::MakeTag(field, WireFormatLite::WIRETYPE_LENGTH_DELIMITED));
  appendVarint(out, static_cast<std::uint32_t>(first.size() + second.size()));
  out.append(first.data(), first.size());
  out.append(second.data(), second.size());
}

// Parses the reply of a per-user operation and serialises the reply of the message operation
// in its place: a copy of the diagnostic record and nothing else.
template <class UserReply, class MessageReply>
bool carryDiagnostics(const std::string &userReplyBytes, std::string &messageReplyBytes) {
  UserReply userReply;
  if (!userReply.ParseFromString(userReplyBytes)) {
    return false;
  }
  MessageReply messageReply;
  messageReply.mutable_sql_diag_rec()->CopyFrom(userReply.sql_diag_rec());
  return serializeMessage(messageReply, messageReplyBytes);
}

// The outcome of the per-user exchange that stands for a recipient's delete or update: an
// exchange that did not complete fails as the request's own would (failureCodes); a refusal
// keeps its codes; a success counts only with a reply that parses.
template <class UserReply, class MessageReply>
void perUserOutcome(const ExchangeResult &result, common::Ercode &majorErcode, common::Ercode &minorErcode,
                    std::string &reply) {
  majorErcode = common::UnsetEr;
  minorErcode = common::UnsetEr;
  reply.clear();
  if (!result.completed) {
    std::tie(majorErcode, minorErcode) = result.failureCodes();
    return;
  }
  if (carryDiagnostics<UserReply, MessageReply>(result.reply, reply) ||
      !succeeded(result.majorErcode, result.minorErcode)) {
    majorErcode = result.majorErcode;
    minorErcode = result.minorErcode;
  } else {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the reply of a per-user message operation does not parse\n")));
  }
}

// Numbers of the server blocks of common::Opcode that name no operation: reserved, never
// exchanged. (3 and 44, reserved as well, go to the server as they arrive.)
constexpr std::int32_t ReservedDeleteOpcode8 = 8;
constexpr std::int32_t ReservedDeleteOpcode9 = 9;
constexpr std::int32_t ReservedDeleteOpcode15 = 15;
constexpr std::int32_t ReservedInsertOpcode21 = 21;
constexpr std::int32_t ReservedInsertOpcode22 = 22;
constexpr std::int32_t ReservedInsertOpcode28 = 28;
constexpr std::int32_t ReservedSelectOpcode37 = 37;
constexpr std::int32_t ReservedUpdateOpcode49 = 49;
constexpr std::int32_t ReservedUpdateOpcode50 = 50;
constexpr std::int32_t ReservedUpdateOpcode51 = 51;

// Whether a major opcode arriving on the bus is exchanged (possibly rewritten); the others are
// dropped without an exchange or a reply.
bool accepts(common::Opcode majorOpcode) {
  switch (static_cast<std::int32_t>(majorOpcode)) {
  // Reserved numbers, and the operations that only windows (or this component) send directly.
  case ReservedDeleteOpcode8:
  case ReservedDeleteOpcode9:
  case ReservedDeleteOpcode15:
  case ReservedInsertOpcode21:
  case ReservedInsertOpcode22:
  case ReservedInsertOpcode28:
  case ReservedSelectOpcode37:
  case ReservedUpdateOpcode49:
  case ReservedUpdateOpcode50:
  case ReservedUpdateOpcode51:
  case common::SelectMessageChain:
  case common::SelectMessageUser:
  case common::UpdateMessageUser:
  case common::UpdateUser:
    return false;
  default:
    // Local requests, NoOp and SelectDocumentWebpage lie outside.
    return majorOpcode >= common::AuthenticateUser && majorOpcode <= common::DeleteDocumentWebpage;
  }
}

}  // namespace

ServerComponent::ServerComponent(QObject *parent) : AbstractServerComponent(parent) { SessionRenewal::setLogOn(this); }

ServerComponent::~ServerComponent() { SessionRenewal::removeLogOn(this); }

void ServerComponent::receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const std::string &request) {
  if (!accepts(majorOpcode)) {
    return;
  }
  switch (majorOpcode) {
  case common::AuthenticateUser:
    authenticateUser(majorOpcode, minorOpcode, request);
    break;
  case common::DeleteMessage:
    deleteMessage(majorOpcode, minorOpcode, request);
    break;
  case common::SelectMessage:
    selectMessage(majorOpcode, minorOpcode, request);
    break;
  case common::UpdateMessage:
    updateMessage(majorOpcode, minorOpcode, request);
    break;
  default:
    sendRequest(majorOpcode, minorOpcode, request);
    break;
  }
}

void ServerComponent::authenticateUser(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                       const std::string &request) {
  bool established = false;
  const ExchangeResult result = logOn(majorOpcode, minorOpcode, request, &established);
  emitLogon(majorOpcode, minorOpcode, request, result, established);
}

ExchangeResult ServerComponent::logOn(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request, bool *established) {
  *established = false;
  // The logon travels under the all-zero key and without a session.
  registry()->clear();
  cryptographer()->clearKey();
  ServerRequest::setSessionId(0);

  const ExchangeResult result = exchange(majorOpcode, minorOpcode, request);
  if (!result.completed || !succeeded(result.majorErcode, result.minorErcode)) {
    // Refused or no reply: nothing stored, and no session id kept from the refusal.
    ServerRequest::setSessionId(0);
    return result;
  }

  AuthenticateUserReply reply;
  if (!reply.ParseFromString(result.reply) || static_cast<std::size_t>(reply.ekey_size()) != Cryptographer::KeySize) {
    // A success that carries no usable session key is no logon.
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the logon reply carries no usable session key\n")));
    ServerRequest::setSessionId(0);
    return result;
  }

  unsigned char *key = cryptographer()->key();
  for (std::size_t i = 0; i < Cryptographer::KeySize; ++i) {
    key[i] = static_cast<unsigned char>(reply.ekey(static_cast<int>(i)) & 0xffu);
  }
  // The parsed copy of the session key goes with the reply record: wiped first.
  google::protobuf::RepeatedField<std::uint32_t> &parsedKey = *reply.mutable_ekey();
  OPENSSL_cleanse(parsedKey.mutable_data(), sizeof(std::uint32_t) * static_cast<std::size_t>(parsedKey.size()));
  const SecurityDescriptor &descriptor = reply.user().user_security_descriptor();
  registry()->setUserId(reply.user().user_id());
  registry()->setPassword(descriptor.password());
  registry()->setAudits(descriptor.audits());
  AuthenticateUserRequest sent;
  if (sent.ParseFromString(request)) {
    registry()->setUserName(sent.user().user_name());
  }
  *established = true;
  return result;
}

void ServerComponent::emitLogon(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                const ExchangeResult &result, bool established) {
  if (established) {
    emit deliverReply(majorOpcode, minorOpcode, request, result.majorErcode, result.minorErcode, result.reply);
  } else if (result.completed && succeeded(result.majorErcode, result.minorErcode)) {
    emitFailure(majorOpcode, minorOpcode, request, common::ServiceNoReplyEr, common::UnsetEr);
  } else {
    emitOutcome(majorOpcode, minorOpcode, request, result);
  }
}

common::Ercode ServerComponent::logOnAgain(const std::string &request) {
  // The session of before, put back when the logon fails: the windows carry on under it, and
  // the next refused request asks again.
  const std::uint32_t userId = registry()->userId();
  const std::string userName = registry()->userName();
  const std::int32_t session = sessionId();
  const SavedSecrets saved(cryptographer()->key(), registry()->password());

  // On the wire a logon like any other; on the bus tagged, so that the service router audits
  // it as a logon and keeps its reply from the windows, none of which asked for it.
  bool established = false;
  const ExchangeResult result = logOn(common::AuthenticateUser, common::NoOp, request, &established);
  emitLogon(common::AuthenticateUser, common::RenewSession, request, result, established);
  if (established)
    return common::NoEr;

  registry()->setUserId(userId);
  registry()->setUserName(userName);
  registry()->setPassword(saved.password());
  std::memcpy(cryptographer()->key(), saved.key(), Cryptographer::KeySize);
  ServerRequest::setSessionId(session);
  if (result.replyTooLong)
    return common::ServiceReplyTooLongEr;
  if (result.completed && !succeeded(result.majorErcode, result.minorErcode))
    return result.majorErcode != common::NoEr ? result.majorErcode : result.minorErcode;
  return common::ServiceNoReplyEr;
}

void ServerComponent::deleteMessage(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string &request) {
  vorn::DeleteMessageRequest deleteRequest;
  if (!deleteRequest.ParseFromString(request)) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: dropping a message deletion that does not parse\n")));
    return;
  }
  if (ownedByUser(deleteRequest.message())) {
    sendRequest(majorOpcode, minorOpcode, request);
  } else {
    deleteMessageUser(majorOpcode, minorOpcode, request, deleteRequest.message());
  }
}

void ServerComponent::deleteMessageUser(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                        const std::string &request, const vorn::Message &message) {
  common::Ercode majorErcode = common::UnsetEr;
  common::Ercode minorErcode = common::UnsetEr;
  std::string resultReply;

  DeleteMessageUserRequest userRequest;
  MessageUser *row = userRequest.mutable_message_user();
  row->set_message_user_message_id(message.message_id());
  row->set_message_user_user_id(registry()->userId());
  std::string userRequestBytes;
  if (serializeMessage(userRequest, userRequestBytes)) {
    perUserOutcome<DeleteMessageUserReply, vorn::DeleteMessageReply>(
        exchange(common::DeleteMessageUser, common::NoOp, userRequestBytes), majorErcode, minorErcode, resultReply);
  }
  emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, resultReply);
}

void ServerComponent::updateMessage(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string &request) {
  vorn::UpdateMessageRequest updateRequest;
  if (!updateRequest.ParseFromString(request)) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: dropping a message update that does not parse\n")));
    return;
  }
  const vorn::Message &message = updateRequest.message();
  if (ownedByUser(message)) {
    sendRequest(majorOpcode, minorOpcode, request);
  } else if (message.has_message_message_folder_id() || message.has_message_properties()) {
    updateMessageUser(majorOpcode, minorOpcode, request, message);
  } else {
    // A recipient can change only the folder and the flags of a message.
    std::string emptyReply;
    serializeMessage(vorn::UpdateMessageReply(), emptyReply);
    emit deliverReply(majorOpcode, minorOpcode, request, common::ServiceBadMessageFolderIdEr, common::NoEr, emptyReply);
  }
}

void ServerComponent::updateMessageUser(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                        const std::string &request, const vorn::Message &message) {
  common::Ercode majorErcode = common::UnsetEr;
  common::Ercode minorErcode = common::UnsetEr;
  std::string resultReply;

  UpdateMessageUserRequest userRequest;
  MessageUser *row = userRequest.mutable_message_user();
  row->set_message_user_message_id(message.message_id());
  row->set_message_user_user_id(registry()->userId());
  if (message.has_message_message_folder_id()) {
    row->set_message_user_message_folder_id(message.message_message_folder_id());
  }
  if (message.has_message_properties()) {
    row->set_message_user_properties(message.message_properties());
  }
  std::string userRequestBytes;
  if (serializeMessage(userRequest, userRequestBytes)) {
    perUserOutcome<UpdateMessageUserReply, vorn::UpdateMessageReply>(
        exchange(common::UpdateMessageUser, common::NoOp, userRequestBytes), majorErcode, minorErcode, resultReply);
  }
  emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, resultReply);
}

void ServerComponent::selectMessage(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string &request) {
  const ExchangeResult result = exchange(majorOpcode, minorOpcode, request);
  if (!result.completed || !succeeded(result.majorErcode, result.minorErcode)) {
    emitOutcome(majorOpcode, minorOpcode, request, result);
    return;
  }
  SQLDiagRec diagnostic;
  std::vector<ReplyMessage> received;
  if (!forEachReplyRecord<vorn::Message>(
          result.reply, &diagnostic, [&received](const vorn::Message &message, int start, int length) {
            received.push_back({start, length, message.message_id(), message.message_user_id()});
          })) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the reply of a message select does not parse\n")));
    emitFailure(majorOpcode, minorOpcode, request, common::ServiceNoReplyEr, common::UnsetEr);
    return;
  }

  // The other authors' messages, each once, in the order of the reply.
  std::vector<std::uint32_t> othersIds;
  std::unordered_set<std::uint32_t> seen;
  seen.reserve(received.size());
  for (const ReplyMessage &message : received) {
    if (message.author != registry()->userId() && seen.insert(message.id).second)
      othersIds.push_back(message.id);
  }
  const PerUserRows perUser = perUserRows(othersIds);
  if (perUser.failed) {
    // Without the user's own rows the list would show the messages in the wrong folders, or
    // miss them: the listing fails as a whole, told as its own select's failure would be.
    emit deliverReply(majorOpcode, minorOpcode, request, perUser.majorErcode, perUser.minorErcode, perUser.reply);
    return;
  }
  const OwnFilings &ownRows = perUser.found;

  // The reply as it came, less the messages without a row of the user's; another author's
  // message gets the user's folder and flags appended to its record, where they replace the
  // author's when the record is read. The records are copied, never parsed again.
  std::string diagnosticBytes;
  std::string patchedBytes;
  if (!serializeMessage(diagnostic, diagnosticBytes)) {
    emitFailure(majorOpcode, minorOpcode, request, common::ServiceNoReplyEr, common::UnsetEr);
    return;
  }
  patchedBytes.reserve(result.reply.size() + received.size() * 16 + diagnosticBytes.size() + 8);
  appendDelimitedField(patchedBytes, vorn::SelectMessageReply::kSqlDiagRecFieldNumber, diagnosticBytes, {});
  vorn::Message own;
  std::string ownBytes;
  for (const ReplyMessage &message : received) {
    const std::string_view record(result.reply.data() + message.start, message.length);
    if (message.author == registry()->userId()) {
      appendDelimitedField(patchedBytes, vorn::SelectMessageReply::kMessageFieldNumber, record, {});
      continue;
    }
    // Another user's message: the user's own folder and flags come from the user's row.
    const auto row = ownRows.find(message.id);
    if (row == ownRows.end())
      continue;
    own.Clear();
    own.set_message_message_folder_id(row->second.folderId);
    own.set_message_properties(row->second.properties);
    if (!serializeMessage(own, ownBytes)) {
      emitFailure(majorOpcode, minorOpcode, request, common::ServiceNoReplyEr, common::UnsetEr);
      return;
    }
    appendDelimitedField(patchedBytes, vorn::SelectMessageReply::kMessageFieldNumber, record, ownBytes);
  }
  emit deliverReply(majorOpcode, minorOpcode, request, result.majorErcode, result.minorErcode, patchedBytes);
}

ServerComponent::PerUserRows ServerComponent::perUserRows(const std::vector<std::uint32_t> &messageIds) {
  PerUserRows rows;
  rows.found.reserve(messageIds.size());
  for (std::size_t first = 0; first < messageIds.size(); first += MessagesPerUserRowSelect) {
    const std::size_t last = std::min(messageIds.size(), first + MessagesPerUserRowSelect);
    if (!addPerUserRowsOrHalves(std::vector<std::uint32_t>(messageIds.begin() + static_cast<std::ptrdiff_t>(first),
                                                           messageIds.begin() + static_cast<std::ptrdiff_t>(last)),
                                rows))
      break;
  }
  return rows;
}

bool ServerComponent::addPerUserRowsOrHalves(const std::vector<std::uint32_t> &messageIds, PerUserRows &rows) {
  switch (addPerUserRows(messageIds, rows)) {
  case ChunkOutcome::Read:
    return true;
  case ChunkOutcome::Failed:
    return false;
  case ChunkOutcome::Refused:
    break;
  }
  if (messageIds.size() == 1) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: the user's row of message %u was refused; it is left out\n"),
               messageIds.front()));
    return true;
  }
  // One refused message must not cost the whole chunk: its halves are asked for apart, down
  // to single messages, so only a message whose own select is refused is left out, and a
  // refused chunk costs a few more selects rather than one a message.
  ACE_ERROR((LM_WARNING,
             ACE_TEXT("%N:%l: the user's rows of %B received messages were refused together; "
                      "each half is asked for apart\n"),
             static_cast<ACE_UINT64>(messageIds.size())));
  const auto middle = messageIds.begin() + static_cast<std::ptrdiff_t>(messageIds.size() / 2);
  return addPerUserRowsOrHalves(std::vector<std::uint32_t>(messageIds.begin(), middle), rows) &&
         addPerUserRowsOrHalves(std::vector<std::uint32_t>(middle, messageIds.end()), rows);
}

ServerComponent::ChunkOutcome ServerComponent::addPerUserRows(const std::vector<std::uint32_t> &messageIds,
                                                              PerUserRows &read) {
  const auto fail = [&read](common::Ercode majorErcode, common::Ercode minorErcode, std::string reply = {}) {
    read.failed = true;
    read.majorErcode = majorErcode;
    read.minorErcode = minorErcode;
    read.reply = std::move(reply);
    return ChunkOutcome::Failed;
  };
  std::string queryBytes;
  if (!serializeMessage(selectMessageUserRows(registry()->userId(), messageIds), queryBytes))
    return fail(common::ServiceNoReplyEr, common::UnsetEr);
  const ExchangeResult result = exchange(common::SelectMessageUser, common::NoOp, queryBytes);
  if (!result.completed) {
    if (result.replyTooLong)
      return fail(common::ServiceReplyTooLongEr, common::UnsetEr);
    const bool headerOnly = result.majorErcode != common::UnsetEr || result.minorErcode != common::UnsetEr;
    if (headerOnly && !succeeded(result.majorErcode, result.minorErcode)) {
      // The header tells the refusal; only its diagnostic was cut off.
      if (result.majorErcode == common::ServiceBadSessionIdEr)
        return fail(result.majorErcode, result.minorErcode);
      return ChunkOutcome::Refused;
    }
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: a per-user message select got no reply; the listing ends\n")));
    return fail(result.requestSent ? common::ServiceOutcomeUnknownEr : common::ServiceNoReplyEr, common::UnsetEr);
  }
  SelectMessageUserReply reply;
  if (result.majorErcode == common::ServiceNoDataFoundEr) {
    // No row for any of them: each is reported below.
  } else if (result.majorErcode == common::ServiceBadSessionIdEr) {
    // Refused for the session, whatever the messages: the listing fails as its select would.
    std::string diagnostics;
    carryDiagnostics<SelectMessageUserReply, vorn::SelectMessageReply>(result.reply, diagnostics);
    return fail(result.majorErcode, result.minorErcode, std::move(diagnostics));
  } else if (!succeeded(result.majorErcode, result.minorErcode)) {
    return ChunkOutcome::Refused;
  } else if (!reply.ParseFromString(result.reply)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the reply of a per-user message select does not parse\n")));
    return fail(common::ServiceNoReplyEr, common::UnsetEr);
  }

  // Rows by message id; only a message with exactly one row of its own is the user's.
  std::unordered_map<std::uint32_t, std::pair<int, const MessageUser *>> rows;
  rows.reserve(static_cast<std::size_t>(reply.message_user_size()));
  for (const MessageUser &row : reply.message_user()) {
    if (!row.has_message_user_message_id())
      continue;
    auto &entry = rows[row.message_user_message_id()];
    ++entry.first;
    entry.second = &row;
  }
  for (std::uint32_t messageId : messageIds) {
    const auto row = rows.find(messageId);
    const int count = row != rows.end() ? row->second.first : 0;
    if (count == 1) {
      const MessageUser &own = *row->second.second;
      read.found[messageId] = {own.message_user_message_folder_id(), own.message_user_properties()};
    } else {
      ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: message %u has %d rows for the user; left out\n"), messageId, count));
    }
  }
  return ChunkOutcome::Read;
}
