/*
 * Reads and changes a vorn::Message in place through views that hold only a pointer to it, so the
 * message must outlive them. The plain setters store their argument straight into the message,
 * while the permission test and the two bit setters work on words of its security descriptor and
 * leave the bit arithmetic to BitSet.
 */
#include "messagereader.h"
#include "messagewriter.h"

#include "securitydescriptorbits.h"

MessageProxy::~MessageProxy() = default;

MessageReader::MessageReader(const vorn::Message &message) : m_message(&message) {}

MessageReader::~MessageReader() = default;

bool MessageReader::hasPermission(std::size_t bit) const {
  return BitSet::test(m_message->message_security_descriptor().permissions(), bit);
}

MessageWriter::MessageWriter(vorn::Message &message) : m_message(&message) {}

MessageWriter::~MessageWriter() = default;

void MessageWriter::setMessageFolderId(unsigned id) { m_message->set_message_message_folder_id(id); }

void MessageWriter::setMessageParentId(unsigned id) { m_message->set_message_parent_id(id); }

void MessageWriter::setMessageUserId(unsigned id) { m_message->set_message_user_id(id); }

void MessageWriter::setMessageParentRelation(vorn::Message::rfield relation) {
  m_message->set_message_parent_relation(relation);
}

void MessageWriter::setMessageBody(const std::string &body) { m_message->set_message_body(body); }

void MessageWriter::setMessageBodyFormat(unsigned format) { m_message->set_message_body_format(format); }

void MessageWriter::setActive(bool active) {
  // The plain getter gives the default descriptor when the message has none yet and creates
  // nothing; the mutable_ call below is what adds one to the message.
  const std::uint32_t word = m_message->message_security_descriptor().active();
  m_message->mutable_message_security_descriptor()->set_active(BitSet::changed(word, ActiveStatus, active));
}

void MessageWriter::setPermission(std::size_t bit, bool value) {
  // Computed first: a failing change must leave the message without a new descriptor.
  const std::uint32_t word = BitSet::changed(m_message->message_security_descriptor().permissions(), bit, value);
  m_message->mutable_message_security_descriptor()->set_permissions(word);
}
