/*
 * Builds an envelope, sends it and reads the reply back into the same object. On the way out
 * encrypt moves the body into the code part and fills the IV and tag, and encode puts the header
 * and the five parts into one buffer. On the way in receive checks the announced lengths before it
 * reads the parts, and decrypt turns the code back into the body. The parts are base classes that
 * share member names, so the code names the base it means. Encrypt must follow the setting of the
 * body and precede send; decrypt must follow receive.
 */
#include "message.h"
#include "core/clock.h"

#include "cryptographer.h"
#include "networksettings.h"

#include <ace/CDR_Stream.h>
#include <ace/Log_Msg.h>
#include <ace/Message_Block.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr int ByteOrder = ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN;
const unsigned char ZeroKey[Cryptographer::KeySize] = {};

// Parts are read a chunk at a time, so what the client holds follows the bytes that arrived,
// whatever length the header announced: the buffer starts at one chunk and grows by
// doubling, never past the announced length, so a part is copied a few times at most and its
// buffer ends exactly as long as the part (not up to twice as long).
constexpr std::size_t ReadChunk = std::size_t(64) * 1024;

// Reads a part of the announced length into part, or drops its bytes when part is null.
bool readPart(ServerTransport &transport, std::vector<char> &chunk, std::uint32_t length, std::string *part) {
  // Filled apart and swapped in at the end, so a connection that breaks midway leaves the caller's
  // part as it was.
  std::string bytes;
  if (part != nullptr) {
    bytes.reserve(std::min<std::size_t>(length, ReadChunk));
  }
  std::size_t left = length;
  while (left > 0) {
    // The last step may be shorter: 200000 bytes are read as three steps of 65536 and one of 3392.
    const std::size_t step = std::min(left, chunk.size());
    if (transport.receive(chunk.data(), step) != step) {
      return false;
    }
    if (part != nullptr) {
      if (bytes.size() + step > bytes.capacity()) {
        // For 200000 announced bytes, with capacities exactly as reserved, the buffer grows from
        // 65536 to 131072 and then to 200000, because the next doubling, 262144, is cut to the
        // announced length.
        bytes.reserve(std::min<std::size_t>(length, std::max(bytes.size() + step, 2 * bytes.capacity())));
      }
      bytes.append(chunk.data(), step);
    }
    left -= step;
  }
  if (part != nullptr) {
    part->swap(bytes);
  }
  return true;
}

}  // namespace

MessageHeader::MessageHeader() {
  // The clock throws std::runtime_error("could not convert calendar time to UTC time") when
  // the C runtime cannot convert the system clock.
  const boost::posix_time::ptime now = Clock::universalTime();
  // Date and time are split from a single clock reading, so they cannot fall on different sides of
  // midnight.
  const boost::gregorian::date date = now.date();
  const boost::posix_time::time_duration time = now.time_of_day();
  m_year = date.year();
  m_month = date.month();
  m_day = date.day();
  m_hours = time.hours();
  m_minutes = time.minutes();
  m_seconds = time.seconds();
}

MessageHeader::~MessageHeader() = default;

void MessageHeader::setSessionId(std::int32_t sessionId) {
  if (sessionId != m_sessionId) {
    m_sessionId = sessionId;
  }
}

void MessageHeader::setMajorOpcode(common::Opcode opcode) {
  if (opcode != m_majorOpcode) {
    m_majorOpcode = opcode;
  }
}

void MessageHeader::setMinorOpcode(common::Opcode opcode) {
  if (opcode != m_minorOpcode) {
    m_minorOpcode = opcode;
  }
}

// The order is the wire format and must match decodeFields. Twelve longs take 48 bytes and three
// long longs 24, together 72; the five lengths that encode adds bring the header to 92. Since 48
// is a multiple of 8, no padding goes before the long longs.
bool MessageHeader::encodeFields(ACE_OutputCDR &cdr) const {
  cdr.write_long(m_version);
  cdr.write_long(m_sessionId);
  cdr.write_long(m_fixedWord1);
  cdr.write_long(m_fixedWord2);
  cdr.write_long(m_fixedWord3);
  cdr.write_long(m_majorOpcode);
  cdr.write_long(m_minorOpcode);
  cdr.write_long(m_majorErcode);
  cdr.write_long(m_minorErcode);
  cdr.write_long(m_year);
  cdr.write_long(m_month);
  cdr.write_long(m_day);
  cdr.write_longlong(m_hours);
  cdr.write_longlong(m_minutes);
  cdr.write_longlong(m_seconds);
  // A failed write clears the good bit for good, so one check covers the whole run.
  return cdr.good_bit();
}

bool MessageHeader::decodeFields(ACE_InputCDR &cdr) {
  ACE_CDR::Long words[12];
  ACE_CDR::LongLong times[3];
  for (ACE_CDR::Long &word : words) {
    cdr.read_long(word);
  }
  for (ACE_CDR::LongLong &time : times) {
    cdr.read_longlong(time);
  }
  // The members are assigned only once all reads have succeeded, so a failed decode leaves the old
  // values whole.
  if (!cdr.good_bit()) {
    return false;
  }
  m_version = words[0];
  m_sessionId = words[1];
  m_fixedWord1 = words[2];
  m_fixedWord2 = words[3];
  m_fixedWord3 = words[4];
  m_majorOpcode = common::Opcode(words[5]);
  m_minorOpcode = common::Opcode(words[6]);
  // Callers can test for NoEr alone, since a 0 on the wire is not passed on to them.
  m_majorErcode = words[7] == 0 ? common::NoEr : common::Ercode(words[7]);
  m_minorErcode = words[8] == 0 ? common::NoEr : common::Ercode(words[8]);
  m_year = words[9];
  m_month = words[10];
  m_day = words[11];
  m_hours = times[0];
  m_minutes = times[1];
  m_seconds = times[2];
  return true;
}

MessageHmac::~MessageHmac() = default;

MessageIvec::MessageIvec() : m_data{} {}
MessageIvec::~MessageIvec() = default;

MessageAtag::MessageAtag() : m_data{} {}
MessageAtag::~MessageAtag() = default;

MessageCode::~MessageCode() = default;

void MessageCode::setText(const std::string &text) {
  if (text != m_text) {
    m_text = text;
  }
}

MessageBody::~MessageBody() = default;

void MessageBody::setText(const std::string &text) {
  if (text != m_text) {
    m_text = text;
  }
}

std::string MessageBody::takeText() {
  std::string text = std::move(m_text);
  // A moved-from string has an unspecified value; clearing it makes the body empty for certain.
  m_text.clear();
  return text;
}

Message::Message(std::uint16_t port, const std::string &host) : MessageChannel(port, host) {}

Message::Message(std::uint16_t port, const std::string &host, std::unique_ptr<ServerTransport> transport)
    : MessageChannel(port, host, std::move(transport)) {}

Message::~Message() = default;

int Message::encrypt(const unsigned char *key) {
  std::string &body = MessageBody::m_text;
  if (body.empty()) {
    // A one-byte body also gives 1, so the result does not tell whether encryption ran.
    return 1;
  }
  // GCM must not see the same key and IV twice, so each call draws a new IV.
  randomBytes(MessageIvec::data(), MessageIvec::Size);
  // In place: the body's buffer becomes the code, so no clear copy of the request stays.
  unsigned char *bytes = reinterpret_cast<unsigned char *>(&body[0]);
  const int count =
      aesGcmEncrypt(bytes, body.size(), bytes, key ? key : ZeroKey, MessageIvec::data(), MessageAtag::data());
  // After the move the code part carries the bytes and the body is empty, so encode announces a
  // body length of 0.
  if (count > 0) {
    MessageCode::m_text = std::move(body);
    body.clear();
  }
  return count;
}

int Message::decrypt(const unsigned char *key) {
  std::string &code = MessageCode::m_text;
  if (code.empty()) {
    return 1;
  }
  // In place: the code's buffer becomes the body, so a reply is held once, not twice.
  unsigned char *bytes = reinterpret_cast<unsigned char *>(&code[0]);
  // The IV and tag are those that receive stored, so an encrypt in between would overwrite them
  // and spoil the reply.
  const int count =
      aesGcmDecrypt(bytes, code.size(), bytes, key ? key : ZeroKey, MessageIvec::data(), MessageAtag::data());
  // On -1 the code keeps its length but its bytes have been wiped, so trying another key needs the
  // reply to be received again.
  if (count > 0) {
    MessageBody::m_text = std::move(code);
    code.clear();
  }
  return count;
}

std::string Message::encode() const {
  ACE_OutputCDR cdr(MessageHeader::Size, ByteOrder);
  encodeFields(cdr);
  // The lengths are written in the order in which the parts follow, and receive relies on that
  // order for both.
  cdr.write_ulong(MessageHmac::length());
  cdr.write_ulong(MessageIvec::length());
  cdr.write_ulong(MessageAtag::length());
  cdr.write_ulong(MessageCode::length());
  cdr.write_ulong(MessageBody::length());
  // Padding or an added field would change the total, and receive reads exactly 92 bytes before it
  // looks for the parts.
  if (!cdr.good_bit() || cdr.total_length() != MessageHeader::Size) {
    throw std::runtime_error("cannot encode the envelope header");
  }

  std::string wire;
  wire.reserve(MessageHeader::Size + MessageHmac::length() + MessageIvec::Size + MessageAtag::Size +
               MessageCode::length() + MessageBody::length());
  // The stream may hold its bytes in a chain of blocks, so the chain is followed to its end.
  for (const ACE_Message_Block *block = cdr.begin(); block != nullptr; block = block->cont()) {
    wire.append(block->rd_ptr(), block->length());
  }
  wire.append(MessageHmac::text());
  wire.append(reinterpret_cast<const char *>(MessageIvec::data()), MessageIvec::Size);
  wire.append(reinterpret_cast<const char *>(MessageAtag::data()), MessageAtag::Size);
  wire.append(MessageCode::text());
  wire.append(MessageBody::text());
  return wire;
}

long Message::send() {
  const std::string wire = encode();
  const std::size_t written = transport().send(wire.data(), wire.size());
  // A partial write counts as failure, since the header has already announced the full lengths.
  if (written != wire.size()) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: (%P|%t) %p\n"), ACE_TEXT("Message::send()")));
    return -1;
  }
  return static_cast<long>(written);
}

int Message::receive() {
  // Reset first, so that an earlier refusal does not show after a failure of another kind.
  m_refusedPartLength = 0;
  // Aligning may move the start of the block forward, and the extra room keeps 92 bytes free after
  // it. The CDR reader aligns by address, so the start has to be aligned for the fields to be
  // found.
  ACE_Message_Block block(MessageHeader::Size + ACE_CDR::MAX_ALIGNMENT);
  ACE_CDR::mb_align(&block);
  if (transport().receive(block.wr_ptr(), MessageHeader::Size) != MessageHeader::Size) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the reply header did not arrive\n")));
    return -1;
  }
  // The transport wrote through the raw pointer, so the block must be told of the 92 bytes before
  // the reader can see them.
  block.wr_ptr(MessageHeader::Size);

  ACE_InputCDR cdr(&block, ByteOrder);
  // From here on the fields are the reply's; the opcodes and session id set for the request are
  // gone.
  if (!decodeFields(cdr)) {
    return -1;
  }
  ACE_CDR::ULong hmacLength = 0, ivecLength = 0, atagLength = 0, codeLength = 0, bodyLength = 0;
  cdr.read_ulong(hmacLength);
  cdr.read_ulong(ivecLength);
  cdr.read_ulong(atagLength);
  cdr.read_ulong(codeLength);
  cdr.read_ulong(bodyLength);
  if (!cdr.good_bit()) {
    return -1;
  }

  // The reads below take exactly 16 bytes for each of these, so another length would shift the
  // parts after them.
  if (ivecLength != MessageIvec::Size || atagLength != MessageAtag::Size) {
    ACE_ERROR(
        (LM_ERROR, ACE_TEXT("%N:%l: refusing a reply with IV length %u and tag length %u\n"), ivecLength, atagLength));
    return -1;
  }
  const std::uint32_t limit = maxPartBytes();
  // Each part is held to the limit on its own, not their sum: with a limit of 1000, two parts of
  // 900 pass and one of 1001 is refused.
  const std::uint32_t longest = std::max({hmacLength, codeLength, bodyLength});
  if (longest > limit) {
    ACE_ERROR((LM_ERROR,
               ACE_TEXT("%N:%l: refusing a reply part of %u bytes, longer than the part limit of %u bytes "
                        "(NetworkSettings/MaxPartBytes)\n"),
               longest, limit));
    m_refusedPartLength = longest;
    return -1;
  }

  ServerTransport &connection = transport();
  std::vector<char> chunk(ReadChunk);
  // The chain reads in wire order and stops at the first failure, so parts before it already hold
  // new bytes. The first part is dropped but still has to be read, or the IV would be taken from
  // inside it.
  if (!readPart(connection, chunk, hmacLength, nullptr) ||
      connection.receive(reinterpret_cast<char *>(MessageIvec::data()), MessageIvec::Size) != MessageIvec::Size ||
      connection.receive(reinterpret_cast<char *>(MessageAtag::data()), MessageAtag::Size) != MessageAtag::Size ||
      !readPart(connection, chunk, codeLength, &this->MessageCode::m_text) ||
      !readPart(connection, chunk, bodyLength, &this->MessageBody::m_text)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the reply ended inside a part\n")));
    return -1;
  }
  // A part announced with length 0 has been emptied, so nothing of the request remains in the code
  // or the body.
  return 0;
}
